#pragma once

// A parameter's value as text and a text as a value, in the parameter's own
// units, from its row of the table: what hosts show in their own controls and
// read from what is typed there, and the window's read-outs of the same
// values. Framework code beyond juce_core stays out, so that the processor,
// the window and the tests share one form.

#include "Parametros.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

namespace fervox::textoParametro
{
// The unit a parameter's values are written in, as hosts label them: "dB",
// "%", or nothing for switches and choices.
const char* etiqueta (Unidad unidad) noexcept;

// Decibels with one decimal, and where `firmado` a plus sign above +0.05:
// "+0.1 dB", "0.0 dB", "-24.0 dB"; unsigned, "12.0 dB".
juce::String decibelios (float db, bool firmado);

// Whether a signed decibel text writes a plus sign before the value.
bool conSigno (float db) noexcept;

// A percentage rounded to the nearest whole number, halves away from zero: "55 %".
juce::String porcentaje (float valor);

// The value the parameter holds for `valor`: limited to its range and snapped
// to its step as the parameter's range snaps it, a switch off or on (half and
// above is on), a parameter of choices the nearest. NaN is the default.
float ajustado (const DescripcionParametro& d, float valor) noexcept;

// The text of a value (ajustado first): decibels and percentages as above,
// the decibels signed where the range goes below zero; `caracter` with the
// name of the character it lies in, "55 % · Cálido"; a switch "On" or "Off";
// a choice its name.
juce::String escribir (const DescripcionParametro& d, float valor);

// The value (ajustado) a text names, UTF-8, spaces around it left out:
//   - a plain number in the parameter's unit, the unit written or not, with a
//     point or a comma before its decimals: "-3.5", "-3,5 dB", "55%", "+2";
//     outside the range, the end of the range;
//   - for `caracter`, a character's name in any case, with or without its
//     accent ("clip", "Cálido", "calido"), or a number followed by the name
//     of the character it lies in, as escribir writes it;
//   - for a switch "On", "Sí" or "1", and "Off", "No" or "0";
//   - for a choice, its name in either spelling, or its factor ("x8", "8").
// Nothing for anything else: an empty text, another unit, trailing letters,
// exponents, NaN or infinity, a control character or a NUL, text that is not
// well-formed UTF-8, or more than 64 bytes.
std::optional<float> leer (const DescripcionParametro& d, std::string_view utf8);
std::optional<float> leer (const DescripcionParametro& d, const juce::String& texto);
} // namespace fervox::textoParametro
