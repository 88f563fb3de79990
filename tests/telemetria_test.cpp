#include "Banco.h"

#include <gtest/gtest.h>

namespace
{
namespace id = fervox::idParam;

float picoDe (const juce::AudioBuffer<float>& b)
{
    float pico = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        pico = std::max (pico, b.getMagnitude (ch, 0, b.getNumSamples()));
    return pico;
}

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
    // follow max (d * held, this block's peak), for the output too, where d
    // falls by 0.85 every 10.7 ms (512 samples at 48 kHz) whatever the blocks'
    // lengths: a block of no samples leaves them where they are.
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

        juce::MidiBuffer midi;
        float entrada = 0.0f, salida = 0.0f;
        for (const auto& b : bloques)
        {
            juce::AudioBuffer<float> buffer (2, b.muestras);
            buffer.clear();
            for (int i = 0; i < b.muestras; ++i)
                buffer.setSample (1, i, b.picoEntrada * (i == 7 ? 1.0f : 0.5f * (float) std::sin (0.05 * i)));
            const float picoEntradaReal = picoDe (buffer);
            p.processBlock (buffer, midi);

            const float caida = (float) std::pow (0.85, b.muestras / 512.0 * 48000.0 / fs);
            entrada = std::max (caida * entrada, picoEntradaReal);
            salida = std::max (caida * salida, picoDe (buffer));
            EXPECT_NEAR (p.nivelEntrada.load(), entrada, 1e-6f * entrada);
            EXPECT_NEAR (p.nivelSalida.load(), salida, 1e-6f * salida);
        }
    }
}

} // namespace
