// The parallel mix lined up at every frequency and every oversampling
// factor: an impulse through the processor at a clean setting (drive 0 dB into the soft curve, small enough
// to stay linear; compensation and ceiling off), its spectrum at each mix
// divided by the spectrum of the dry path alone (mezcla 0). The processed
// path is linear phase with the dry path's whole delay, so every mix has the
// dry path's phase, and its level stays within the oversampling filters' own
// pass-band ripple of the dry path's. Any delay between the two paths would
// show as a phase, and as a dip where they cancel towards the top of the band.

#include "Banco.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
namespace id = fervox::idParam;

constexpr int ordenFft = 14;
constexpr int largo = 1 << ordenFft; // the DC blocker's tail is gone (e^-18) by the end
constexpr float impulso = 1.0e-3f;   // the soft curve's cubic term stays below 1e-6

// Where the 4x filters' pass band ends (the down filter's edge, 0.44 of the
// host rate): up to it the level bound holds; the phase holds up to 0.9 of
// Nyquist, past the edge, where the filters are still linear phase.
constexpr double bordeNivel = 0.44, bordeFase = 0.45;

std::vector<std::complex<double>> respuesta (double fs, float mezcla, int factor = 4)
{
    Procesador p;
    banco::fijar (p, fervox::idParam::calidad, (float) factor);
    banco::neutro (p);
    banco::fijar (p, id::caracter, 0.0f);
    banco::fijar (p, id::mezcla, mezcla);
    banco::preparar (p, 1, fs, 512);
    banco::asentar (p, 1, 512);

    const auto entrada = banco::generar (1, largo, [] (int, int i) { return i == 0 ? impulso : 0.0f; });
    auto salida = banco::procesar (p, entrada, 512)[0];
    salida.resize (2 * largo, 0.0f);
    juce::dsp::FFT (ordenFft).performRealOnlyForwardTransform (salida.data(), true);

    std::vector<std::complex<double>> espectro (largo / 2);
    for (int k = 0; k < largo / 2; ++k)
        espectro[(size_t) k] = { salida[(size_t) (2 * k)] / impulso, salida[(size_t) (2 * k + 1)] / impulso };
    return espectro;
}

// The largest deviation from the dry path allowed.
constexpr double toleranciaDb = 0.02, toleranciaRad = 1.0e-3;

TEST (Alineacion, EveryMixAtEveryFactorHasTheDryPathsPhaseAndLevelAcrossTheBand)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        const auto seco = respuesta (fs, 0.0f);
        for (const int factor : { 4, 8, 16, 32 })
            for (const float m : { 25.0f, 50.0f, 100.0f })
            {
                SCOPED_TRACE (juce::String (fs) + " Hz, " + juce::String (factor) + "x, mezcla " + juce::String (m));
                const auto mezcla = respuesta (fs, m, factor);
                double peorNivel = 0.0, peorFase = 0.0;
                // From 20 Hz, above the DC blocker's corner, where both paths share it.
                for (int k = (int) std::ceil (20.0 * largo / fs); k <= (int) (bordeFase * largo); ++k)
                {
                    const auto cociente = mezcla[(size_t) k] / seco[(size_t) k];
                    peorFase = std::max (peorFase, std::abs (std::arg (cociente)));
                    if (k <= (int) (bordeNivel * largo))
                        peorNivel = std::max (peorNivel, std::abs (20.0 * std::log10 (std::abs (cociente))));
                }
                EXPECT_LT (peorNivel, toleranciaDb);
                EXPECT_LT (peorFase, toleranciaRad);
            }
    }
}
} // namespace
