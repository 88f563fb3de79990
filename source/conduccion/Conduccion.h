#pragma once

// What a host does to the processor from outside, for the programs of our own
// that drive it (the tests, the benchmarks, the renderer): pick the layout and
// prepare it, set a parameter in its own units, and run a stream through it in
// blocks cut as a host cuts them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace fervox
{
// Mono or stereo in and out, then the rate and block size, then prepareToPlay.
inline void prepararComoAnfitrion (juce::AudioProcessor& p, int canales, double frecuencia, int bloque)
{
    const auto conjunto = canales == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout capa;
    capa.inputBuses.add (conjunto);
    capa.outputBuses.add (conjunto);
    p.setBusesLayout (capa);
    p.setRateAndBufferSizeDetails (frecuencia, bloque);
    p.prepareToPlay (frecuencia, bloque);
}

// A parameter set as host automation sets it, limited and snapped to its range.
inline void fijarParametro (juce::AudioProcessorValueTreeState& estado, const char* id, float valor)
{
    if (auto* parametro = estado.getParameter (id))
        parametro->setValueNotifyingHost (parametro->convertTo0to1 (valor));
}

// A block of no samples: the processor takes the parameters' present values
// and publishes its readings without advancing anything.
inline void procesarVacio (juce::AudioProcessor& p, int canales)
{
    juce::AudioBuffer<float> vacio (canales, 0);
    juce::MidiBuffer midi;
    p.processBlock (vacio, midi);
}

// How a host cuts a stream into blocks.
struct Troceo
{
    // The lengths in turn, again from the first after the last; a zero is an
    // empty block. At least one must be above zero.
    std::vector<int> longitudes;
    // An empty block before each one, as some hosts send between real ones.
    bool vacioAntes = false;
    // Which blocks, by their index, the host's bypass switch sends to
    // processBlockBypassed instead; none without it.
    std::function<bool (int)> puenteado = {};
};

inline Troceo troceoFijo (int bloque)
{
    return { { bloque } };
}

// Runs `total` samples through `p` in blocks cut as `troceo` says, in one
// buffer sized for the longest. Before each block `llenar (buffer, desde, n)`
// fills its n samples, after it `vaciar (buffer, desde, n)` takes them; either
// returning false stops the run. True when the run reached the end.
template <typename Llenar, typename Vaciar>
bool procesarEnBloques (juce::AudioProcessor& p, int canales, juce::int64 total, const Troceo& troceo, Llenar&& llenar,
                        Vaciar&& vaciar)
{
    const auto& longitudes = troceo.longitudes;
    jassert (std::any_of (longitudes.begin(), longitudes.end(), [] (int n) { return n > 0; }));
    juce::AudioBuffer<float> buffer (canales, *std::max_element (longitudes.begin(), longitudes.end()));
    juce::MidiBuffer midi;
    juce::int64 desde = 0;
    for (size_t k = 0; desde < total; ++k)
    {
        const int n = (int) std::min<juce::int64> (longitudes[k % longitudes.size()], total - desde);
        buffer.setSize (canales, n, false, false, true);
        if (!llenar (buffer, desde, n))
            return false;
        if (troceo.vacioAntes)
            procesarVacio (p, canales);
        if (troceo.puenteado && troceo.puenteado ((int) k))
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);
        if (!vaciar (buffer, desde, n))
            return false;
        desde += n;
    }
    return true;
}

using Senal = std::vector<std::vector<float>>; // [channel][sample]

// A whole signal in memory through `p`, returned processed.
inline Senal procesarEnBloques (juce::AudioProcessor& p, Senal senal, const Troceo& troceo)
{
    const int canales = (int) senal.size();
    procesarEnBloques (
        p, canales, (juce::int64) senal[0].size(), troceo,
        [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
        {
            for (int ch = 0; ch < canales; ++ch)
                b.copyFrom (ch, 0, senal[(size_t) ch].data() + desde, n);
            return true;
        },
        [&] (const juce::AudioBuffer<float>& b, juce::int64 desde, int n)
        {
            for (int ch = 0; ch < canales; ++ch)
                std::copy (b.getReadPointer (ch), b.getReadPointer (ch) + n, senal[(size_t) ch].begin() + desde);
            return true;
        });
    return senal;
}
} // namespace fervox
