#pragma once

// What a host does to the processor from outside, for the programs of our own
// that drive it (the tests, the benchmarks, the renderer): pick the layout and
// prepare it, and set a parameter in its own units.

#include <juce_audio_processors/juce_audio_processors.h>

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
} // namespace fervox
