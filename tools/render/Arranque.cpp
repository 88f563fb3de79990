/*
 * Finds the first audible sample of a stream and uses the stretch after it to set a processor's
 * loudness compensation ahead of its real run. arrancarCompensacion lets buscarPrimerSonido fill a
 * buffer with that stretch, plays it through a second processor holding the same state, and passes
 * on the compensation memory that results. The processor given must already be prepared, because
 * its sample rate and latency decide how long the stretch is.
 */
#include "Arranque.h"

#include "conduccion/Conduccion.h"
#include "processor/Parametros.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace render
{
juce::int64 buscarPrimerSonido (int canales, juce::int64 total, int bloque, const Lector& leer,
                                juce::AudioBuffer<float>& hasta)
{
    const float umbral = juce::Decibels::decibelsToGain (Procesador::sueloMedidoresDb);
    const auto sonido = [&] (const juce::AudioBuffer<float>& b, int i)
    {
        for (int ch = 0; ch < canales; ++ch)
            if (std::abs (b.getSample (ch, i)) > umbral)
                return true;
        return false;
    };

    // At least one sample per block, or the loop below would never advance.
    juce::AudioBuffer<float> b (canales, std::max (1, bloque));
    juce::int64 primero = -1;
    int guardadas = 0;
    hasta.clear();
    for (juce::int64 desde = 0; desde < total && guardadas < hasta.getNumSamples(); desde += b.getNumSamples())
    {
        const int n = (int) std::min<juce::int64> (b.getNumSamples(), total - desde);
        b.clear();
        // A failed read gives the same -1 as silence, even when the first sound was already found
        // and partly copied.
        if (!leer (b, desde, n))
            return -1;
        // Only the block holding the first sound is copied from its middle. With blocks of 512 and
        // the sound at sample 1300, the third block starts at 1024, so inicio is 276 and 236
        // samples are copied.
        int inicio = 0;
        if (primero < 0)
        {
            while (inicio < n && !sonido (b, inicio))
                ++inicio;
            if (inicio == n)
                continue;
            primero = desde + inicio;
        }
        const int copiar = std::min (n - inicio, hasta.getNumSamples() - guardadas);
        for (int ch = 0; ch < canales; ++ch)
            hasta.copyFrom (ch, guardadas, b, ch, inicio, copiar);
        // If the stream ends early, the rest of `hasta` keeps the zeros of the clear above.
        guardadas += copiar;
    }
    return primero;
}

void arrancarCompensacion (Procesador& p, int canales, juce::int64 total, int bloque, const Lector& leer)
{
    if (p.parametros.getRawParameterValue (fervox::idParam::compensar)->load() <= 0.5f)
        return;

    // The compensation compares the levels as the output hears them, the
    // latency late: the look runs that much longer.
    const double frecuencia = p.getSampleRate();
    const int largo = (int) std::lround (segundosArranque * frecuencia) + p.getLatencySamples();
    juce::AudioBuffer<float> primerSonido (canales, largo);
    if (buscarPrimerSonido (canales, total, bloque, leer, primerSonido) < 0)
        return;

    // A processor with the same settings, started as the real run starts.
    juce::MemoryBlock estado;
    p.getStateInformation (estado);
    Procesador previo;
    previo.setStateInformation (estado.getData(), (int) estado.getSize());
    std::optional<fervox::Compensacion::Memoria> memoria;
    // The first pass has no memory to take up and starts from what the preparation leaves.
    for (int vuelta = 0; vuelta < vueltasArranque; ++vuelta)
    {
        prepararAsentado (previo, canales, frecuencia, bloque, false);
        if (memoria)
            previo.retomarCompensacion (*memoria);
        fervox::procesarEnBloques (
            previo, canales, largo, fervox::troceoFijo (std::max (1, bloque)),
            [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
            {
                for (int ch = 0; ch < canales; ++ch)
                    b.copyFrom (ch, 0, primerSonido, ch, (int) desde, n);
                return true;
            },
            [] (juce::AudioBuffer<float>&, juce::int64, int) { return true; });
        memoria = previo.memoriaCompensacion();
    }
    // The memory is there to read only because vueltasArranque is at least 1.
    p.retomarCompensacion (*memoria);
}
} // namespace render
