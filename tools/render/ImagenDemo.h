#pragma once

// The demo's picture, in the window's palette: the transfer curves, and the
// input and output waveforms and spectra.

#include "Demo.h"

#include <juce_graphics/juce_graphics.h>

namespace render
{
// The window's palette.
namespace col
{
inline const juce::Colour amarillo { 0xFFFFE01A };
inline const juce::Colour amarilloClaro { 0xFFFFEE6E };
inline const juce::Colour amarilloHondo { 0xFFF6C700 };
inline const juce::Colour lima { 0xFFE4F55A };
inline const juce::Colour naranja { 0xFFFF9A00 };
inline const juce::Colour ambar { 0xFFFFB800 };
inline const juce::Colour tinta { 0xFF121214 };
inline const juce::Colour oscuro { 0xFF141416 };
inline const juce::Colour oscuro2 { 0xFF1E1E21 };
inline const juce::Colour blanco { 0xFFF7F7F4 };
inline const juce::Colour rojo { 0xFFE5482A };
} // namespace col

inline constexpr int anchoImagen = 1200;
inline constexpr int altoImagen = 900;

// Average power spectrum of the channels' mean, in dB relative to a full-scale
// sine, one value per FFT bin up to half the rate (2^orden-point FFT, Hann).
std::vector<float> espectroDb (const juce::AudioBuffer<float>& b, int orden = 12);

juce::Image dibujarDemo (const Demo& demo);
} // namespace render
