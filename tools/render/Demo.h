#pragma once

// The demonstration: a short drums-and-bass loop of our own, rendered at the
// default settings and at the four character buttons' values.

#include "Render.h"

#include <functional>
#include <string>
#include <vector>

namespace render
{
inline constexpr double frecuenciaDemo = 48000.0;

// Two bars at 120 BPM (4 s), stereo: kick, snare, hats and a bass line. The
// same samples every time.
juce::AudioBuffer<float> sintetizarLoop (double frecuencia);

struct VarianteDemo
{
    std::string nombre; // in the file name
    std::string rotulo; // in the picture
    float caracter;
    juce::AudioBuffer<float> salida;
    Resumen resumen;
};

struct Demo
{
    juce::AudioBuffer<float> entrada;
    double frecuencia = frecuenciaDemo;
    float drive = 12.0f;
    std::vector<VarianteDemo> variantes; // the defaults first, then the four buttons
};

// Renders the loop through the processor, settled and aligned, at every variant.
Demo renderizarDemo();

// Writes the WAVs and the picture into `carpeta` (made if missing), telling
// each file written to `decir`. Returns "" or what failed.
std::string escribirDemo (const Demo& demo, const juce::File& carpeta,
                          const std::function<void (const std::string&)>& decir);
} // namespace render
