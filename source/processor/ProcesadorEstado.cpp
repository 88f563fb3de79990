#include "Procesador.h"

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

    parametros.replaceState (juce::ValueTree::fromXml (*xml));
}
