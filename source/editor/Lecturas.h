#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The texts the window writes from live values: knob read-outs, the compensation
// line, the meters' peak numbers and the captions that name the character.
namespace fervox::lectura
{
// A percentage rounded to the nearest whole number, halves away from zero: "55 %"
// (as hosts see the parameters: processor/TextoParametro.h).
juce::String porcentaje (float valor);

// Decibels with one decimal, a plus sign only above +0.05: "+0.1 dB", "0.0 dB", "-24.0 dB"
// (as hosts see the parameters: processor/TextoParametro.h).
juce::String decibelios (float db);

// The compensation line's value: its gain in decibels while it is on, "OFF" otherwise.
juce::String compensacion (bool activa, float db);

// A held peak (linear) in decibels, floored at the meters' floor (Procesador).
float decibeliosPico (float pico);

// A meter's number: the peak in decibels with one decimal and no unit, or "-∞" near the floor.
juce::String pico (float pico);

// A peak at or within about 0.01 dB of full scale turns its meter red.
bool picoAlTope (float pico);

// Whether a meter's number reads as minus infinity.
bool picoInfinito (float pico);

// Whether decibelios writes a plus sign before the value.
bool conSigno (float db);

// What a text with one decimal shows of a value, as a plain number: its
// tenths, rounded as the text's digits are (to nearest, ties to even), with
// the minus sign the text carries ("-0.0" included). Two values read alike
// exactly when their Decimas are equal; comparing them makes no text.
struct Decimas
{
    double decimas;
    bool operator== (const Decimas& o) const
    {
        return decimas == o.decimas && std::signbit (decimas) == std::signbit (o.decimas);
    }
    bool operator!= (const Decimas& o) const { return !(*this == o); }
};
Decimas decimas (float valor);

// The caption under the drive knob: "SATURACIÓN · " and the character's name in capitals.
juce::String rotuloSaturacion (float caracter);

// The footer: the maker and its web address in capitals.
juce::String pie (const juce::String& web);

// The header's badge for the oversampling factor in use: "OVERSAMPLING x4  ·  FASE LINEAL".
juce::String insignia (int factor);
} // namespace fervox::lectura
