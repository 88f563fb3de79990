#pragma once

#include <juce_graphics/juce_graphics.h>

// Text helpers shared by the panel painters.
namespace fervox::rotulo
{
// The small spaced-out captions in ink over the yellow and the glass.
inline constexpr float altura = 10.5f;
inline constexpr float espaciado = 0.18f;
inline constexpr float altoCaja = 14.0f;
inline constexpr juce::uint8 alfaTinta = 0x8C;

// A text sized to itself: drawn from x, in a box as wide as the text plus a little
// slack, centred vertically on the box, never shortened.
void aLaIzquierda (juce::Graphics&, const juce::Font&, const juce::String&, float x, float y, float alto);

// The same, centred horizontally on x = centro whatever its length.
void centrado (juce::Graphics&, const juce::Font&, const juce::String&, float centro, float y, float alto);
} // namespace fervox::rotulo
