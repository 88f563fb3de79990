#include "Procesador.h"

#include <cmath>

// The state block is the framework's binary envelope ("VC2!", length, single-line
// XML, zero byte) around the parameter tree.

void Procesador::getStateInformation (juce::MemoryBlock& destData)
{
    const auto estado = parametros.copyState();
    const auto xml = estado.createXml();
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    // Foreign, truncated or damaged blocks are ignored: every parameter keeps its value.
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parametros.state.getType().toString()))
        return;

    auto arbol = juce::ValueTree::fromXml (*xml);

    // "nan" reads as a number that no range can limit, and a parameter holding
    // it would silence the plug-in for good: like any other text that is not a
    // number, it counts as 0.
    for (auto hijo : arbol)
        if (hijo.hasType ("PARAM") && hijo.hasProperty ("value") && std::isnan ((double) hijo["value"]))
            hijo.setProperty ("value", 0.0, nullptr);

    parametros.replaceState (arbol);
}
