#pragma once

// What a tone's processing folds back, as a spectrum analyser shows it: 2^16
// samples from `desde` through a 4-term Blackman-Harris window (side lobes at
// -92 dB), and the power of every bin below `hasta` Hz that is neither DC nor
// within four bins of one of the tone's harmonics below Nyquist, in dB beside
// the tone's own.

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace prueba
{
inline double plegadoDbc (const std::vector<float>& y, int desde, double fs, double tono, double hasta)
{
    constexpr int orden = 16, largo = 1 << orden, cerca = 4;
    constexpr double pi = 3.14159265358979323846;
    std::vector<float> espectro ((size_t) (2 * largo), 0.0f);
    for (int i = 0; i < largo; ++i)
    {
        const double a = 2.0 * pi * i / largo;
        const double ventana =
            0.35875 - 0.48829 * std::cos (a) + 0.14128 * std::cos (2 * a) - 0.01168 * std::cos (3 * a);
        espectro[(size_t) i] = (float) (y[(size_t) (desde + i)] * ventana);
    }
    juce::dsp::FFT (orden).performFrequencyOnlyForwardTransform (espectro.data(), true);
    const auto bin = [&] (double hz) { return (int) std::lround (hz / fs * largo); };
    double fondo = 0.0, fundamental = 0.0;
    for (int b = cerca; b < bin (hasta); ++b)
    {
        const double p = (double) espectro[(size_t) b] * espectro[(size_t) b];
        if (std::abs (b - bin (tono)) <= cerca)
            fundamental += p;
        else
        {
            bool armonico = false;
            for (int k = 2; k * tono < fs / 2 && !armonico; ++k)
                armonico = std::abs (b - bin (k * tono)) <= cerca;
            if (!armonico)
                fondo += p;
        }
    }
    return 10.0 * std::log10 (fondo / fundamental);
}
} // namespace prueba
