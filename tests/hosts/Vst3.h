#pragma once

// The built VST3 bundle in the framework's VST3 host: loading an instance,
// and its parameters by the numbers hosts store automation under.

#include "Anfitrion.h"

namespace vst3
{
// What to hand the framework's VST3 host: the bundle on Linux, the binary
// inside it on Windows, where the framework loads the path it is given.
// FERVOX_VST3_SO is that binary (Contents/<arch>/Fervox 808.so or .vst3); the
// environment's FERVOX_VST3 names another, such as an installed copy.
inline juce::String modulo()
{
    const auto otro = juce::SystemStats::getEnvironmentVariable ("FERVOX_VST3", {});
    const juce::File binario (otro.isNotEmpty() ? otro : juce::String (FERVOX_VST3_SO));
#if JUCE_WINDOWS
    return binario.getFullPathName();
#else
    return binario.getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
#endif
}

// Loads a new instance, prepared for playing unless asked not to (bus
// layouts can only be negotiated with an inactive instance).
inline std::unique_ptr<juce::AudioPluginInstance> cargar (double fs = 48000.0, int bloque = 512, bool preparar = true)
{
    juce::VST3PluginFormat formato;
    juce::OwnedArray<juce::PluginDescription> tipos;
    formato.findAllTypesForFile (tipos, modulo());
    if (tipos.size() != 1)
        return nullptr;
    juce::String error;
    auto instancia = formato.createInstanceFromDescription (*tipos[0], fs, bloque, error);
    if (instancia != nullptr && preparar)
    {
        instancia->prepareToPlay (fs, bloque);
        // The plug-in announces its latency through the host's run loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
    return instancia;
}

inline juce::AudioProcessorParameter* porNumero (juce::AudioPluginInstance& p, std::uint32_t numero)
{
    for (auto* parametro : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro))
            if (hosted->getParameterID() == juce::String (numero))
                return parametro;
    return nullptr;
}

inline void fijar (juce::AudioPluginInstance& p, const anfitrion::ParametroVisto& visto, float valor)
{
    porNumero (p, visto.numero)->setValueNotifyingHost (anfitrion::normalizado (visto, valor));
}
} // namespace vst3
