#include "Banco.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
namespace id = fervox::idParam;

TEST (Telemetria, StartsAtZero)
{
    Procesador p;
    EXPECT_EQ (p.nivelEntrada.load(), 0.0f);
    EXPECT_EQ (p.nivelSalida.load(), 0.0f);
    EXPECT_EQ (p.compensacionDb.load(), 0.0f);
    banco::preparar (p, 2, 48000.0, 512);
    EXPECT_EQ (p.nivelEntrada.load(), 0.0f) << "prepare does not reset it";
}

TEST (Telemetria, HoldsPeaksAndDecaysThemPerTime)
{
    // Each row is one block: its input peak and length. The held values must
    // follow a peak that falls sample by sample, held = max (r * held, |x|),
    // for the output too, where r falls by 0.85 every 10.7 ms (512 samples at
    // 48 kHz) whatever the blocks' lengths: a block of no samples leaves them
    // where they are.
    struct Bloque
    {
        float picoEntrada;
        int muestras;
    };
    const Bloque bloques[] = { { 0.5f, 512 }, { 0.0f, 512 }, { 0.9f, 512 }, { 0.0f, 0 }, { 0.0f, 0 },
                               { 0.2f, 64 },  { 0.0f, 512 }, { 1.5f, 300 }, { 0.0f, 1 }, { 0.0f, 1500 } };

    for (double fs : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        Procesador p;
        banco::fijar (p, id::mezcla, 0.0f); // the dry path keeps the output peak easy to reason about
        banco::preparar (p, 2, fs, 512);
        banco::asentar (p, 2, 512, 48000);
        // Start from the decayed-to-nothing state of a silent stream.
        p.nivelEntrada.store (0.0f);
        p.nivelSalida.store (0.0f);

        const double r = std::pow (0.85, 48000.0 / fs / 512.0);
        juce::MidiBuffer midi;
        double entrada = 0.0, salida = 0.0;
        const auto retener = [r] (double& retenido, const juce::AudioBuffer<float>& b)
        {
            for (int i = 0; i < b.getNumSamples(); ++i)
                retenido = std::max (r * retenido,
                                     (double) std::max (std::abs (b.getSample (0, i)), std::abs (b.getSample (1, i))));
        };
        for (const auto& b : bloques)
        {
            juce::AudioBuffer<float> buffer (2, b.muestras);
            buffer.clear();
            for (int i = 0; i < b.muestras; ++i)
                buffer.setSample (1, i, b.picoEntrada * (i == 7 ? 1.0f : 0.5f * (float) std::sin (0.05 * i)));
            retener (entrada, buffer);
            p.processBlock (buffer, midi);
            retener (salida, buffer);
            EXPECT_NEAR (p.nivelEntrada.load(), entrada, 1e-5 * entrada);
            EXPECT_NEAR (p.nivelSalida.load(), salida, 1e-5 * salida);
        }
    }
}

TEST (Telemetria, HeldPeaksReadTheSameAtAnyBlockSize)
{
    // A transient early in a long block has fallen by the block's end as it
    // has in short ones: wherever the blocks meet, both readings agree.
    constexpr int total = 8192;
    const auto senal = banco::generar (2, total,
                                       [] (int, int i) {
                                           return i == 40 ? 1.0f : i > 5000 ? 0.3f * (float) std::sin (0.1 * i) : 0.0f;
                                       });
    float lecturas[3][2][total / 4096] {};
    const int tamanos[] = { 64, 512, 4096 };
    for (int t = 0; t < 3; ++t)
    {
        Procesador p;
        banco::preparar (p, 2, 48000.0, tamanos[t]);
        for (int hasta = 4096; hasta <= total; hasta += 4096)
        {
            banco::Senal tramo (2);
            for (int ch = 0; ch < 2; ++ch)
                tramo[(size_t) ch].assign (senal[(size_t) ch].begin() + hasta - 4096,
                                           senal[(size_t) ch].begin() + hasta);
            banco::procesar (p, tramo, tamanos[t]);
            lecturas[t][0][hasta / 4096 - 1] = p.nivelEntrada.load();
            lecturas[t][1][hasta / 4096 - 1] = p.nivelSalida.load();
        }
    }
    for (int t = 1; t < 3; ++t)
        for (int cual = 0; cual < 2; ++cual)
            for (int k = 0; k < total / 4096; ++k)
            {
                SCOPED_TRACE (std::to_string (tamanos[t]) + (cual == 0 ? " in" : " out") + ", reading " +
                              std::to_string (k));
                ASSERT_GT (lecturas[0][cual][k], 0.0f);
                EXPECT_NEAR (20.0f * std::log10 (lecturas[t][cual][k] / lecturas[0][cual][k]), 0.0f, 0.1f);
            }
}

TEST (Telemetria, NoRateAHostAnnouncesMakesTheLevelsNonFinite)
{
    const double frecuencias[] = {
        0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1.0e-300,
        0.5, 1.0e300
    };
    for (double fs : frecuencias)
    {
        SCOPED_TRACE (fs);
        Procesador p;
        p.setRateAndBufferSizeDetails (fs, 256);
        p.prepareToPlay (fs, 256);
        juce::MidiBuffer midi;
        for (int n : { 0, 256, 0 })
        {
            juce::AudioBuffer<float> buffer (2, n);
            for (int i = 0; i < n; ++i)
                buffer.setSample (0, i, 0.5f);
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            EXPECT_TRUE (std::isfinite (p.nivelEntrada.load()) && std::isfinite (p.nivelSalida.load()) &&
                         std::isfinite (p.compensacionDb.load()));
        }
    }
}

} // namespace
