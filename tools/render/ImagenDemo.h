#pragma once

// The demo's picture, in the window's palette: the transfer curves, and the
// input and output waveforms and spectra.

#include "Demo.h"
#include "editor/Vocabulario.h"

#include <juce_graphics/juce_graphics.h>

namespace render
{
namespace col = fervox::col;

inline constexpr int anchoImagen = 1200;
inline constexpr int altoImagen = 900;

// Average power spectrum of the channels' mean, in dB relative to a full-scale
// sine, one value per FFT bin up to half the rate (2^orden-point FFT, Hann).
std::vector<float> espectroDb (const juce::AudioBuffer<float>& b, int orden = 12);

juce::Image dibujarDemo (const Demo& demo);
} // namespace render
