/*
 * Both tests do the unmeasured work first, such as filling buffers and moving parameters or
 * levels, and then run just one call inside asignaciones::contar, whose count must be zero. The
 * first drives processBlock with noise blocks of changing length, the second drives an editor's
 * tick with a table of meter readings. The assertions stop at the first failing block or tick, so
 * the message names the one that allocated.
 */
#include "Asignaciones.h"
#include "Banco.h"
#include "BancoEditor.h"

#include <gtest/gtest.h>

namespace
{
namespace id = fervox::idParam;

// Each case gets a fresh processor, so the very first block after preparing is measured too, with
// no warm-up round allowed.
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
            // The last argument keeps the memory already held, which was made for the full
            // prepared length. The +1 above makes nextInt reach that length: for 32, n runs from 0
            // to 32.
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

TEST (TiempoReal, TheWindowsTimerTickAllocatesNothing)
{
    // Ticks that move the meters, change their numbers and colours, switch
    // the compensation line and repaint the whole window, and ticks at rest.
    Procesador p;
    Editor e (p);
    struct Tick
    {
        float entrada, salida, compensacionDb;
        bool compensar;
    };
    const Tick ticks[] = { { 0.0f, 0.0f, 0.0f, true },   { 0.5f, 0.7f, -3.04f, true }, { 0.5f, 0.7f, -3.04f, true },
                           { 1.0f, 1.2f, -3.06f, true }, { 1.0f, 1.2f, 2.5f, false },  { 1e-4f, 0.0f, 2.5f, false },
                           { 0.0f, 0.0f, 0.0f, true },   { 0.0f, 0.0f, 0.0f, true },   { 0.25f, 0.25f, 0.04f, true } };
    // Going round three times also measures the step from the last row back to the first, and
    // repeats of states the editor has already drawn.
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (const auto& t : ticks)
        {
            p.nivelEntrada.store (t.entrada);
            p.nivelSalida.store (t.salida);
            p.compensacionDb.store (t.compensacionDb);
            banco::fijar (p, id::compensar, t.compensar ? 1.0f : 0.0f);
            ASSERT_EQ (asignaciones::contar ([&] { SondaEditor::tick (e); }), 0)
                << "peaks " << t.entrada << ", " << t.salida << ", compensation " << t.compensacionDb;
        }
}
} // namespace
