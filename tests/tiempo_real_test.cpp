#include "Banco.h"

#include <gtest/gtest.h>

#include "Asignaciones.h"

namespace
{
namespace id = fervox::idParam;

TEST (TiempoReal, ProcessBlockAllocatesNothingWithinThePreparedSize)
{
    struct Caso
    {
        int canales;
        double fs;
        int preparado;
    };
    for (const auto c : { Caso { 2, 48000.0, 512 }, Caso { 1, 44100.0, 4096 }, Caso { 2, 96000.0, 32 } })
    {
        SCOPED_TRACE (c.preparado);
        Procesador p;
        banco::preparar (p, c.canales, c.fs, c.preparado);
        juce::AudioBuffer<float> buffer (c.canales, c.preparado);
        juce::MidiBuffer midi;
        juce::Random azar (7);

        for (int vuelta = 0; vuelta < 40; ++vuelta)
        {
            // Every size from empty to full, with parameters moving between blocks.
            const int n = vuelta == 0 ? c.preparado : azar.nextInt (c.preparado + 1);
            buffer.setSize (c.canales, n, false, false, true);
            for (int ch = 0; ch < c.canales; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, azar.nextFloat() * 2.0f - 1.0f);
            banco::fijar (p, id::drive, azar.nextFloat() * 30.0f);
            banco::fijar (p, id::caracter, azar.nextFloat() * 100.0f);
            banco::fijar (p, id::compensar, (float) (vuelta % 2));

            ASSERT_EQ (asignaciones::contar ([&] { p.processBlock (buffer, midi); }), 0)
                << "block " << vuelta << " of " << n << " samples";
        }
    }
}
} // namespace
