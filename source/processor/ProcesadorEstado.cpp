#include "Procesador.h"

#include "LectorEstado.h"

// The state block is the framework's binary envelope ("VC2!", length, single-line
// XML, zero byte) around the parameter tree; fervox::estado::leerArbol reads it.

void Procesador::getStateInformation (juce::MemoryBlock& destData)
{
    // The parameter state only writes back values that changed since the tree
    // was replaced, so a restored tree can still hold text that reads as
    // something else (unsnapped, out of range, not a number). Save what every
    // parameter really holds.
    auto estado = parametros.copyState();
    for (auto* parametro : getParameters())
        if (auto* conId = dynamic_cast<juce::RangedAudioParameter*> (parametro))
        {
            auto hijo = estado.getChildWithProperty ("id", conId->getParameterID());
            if (hijo.isValid())
                hijo.setProperty ("value", parametros.getRawParameterValue (conId->getParameterID())->load(), nullptr);
        }

    const auto xml = estado.createXml();
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    // Foreign, truncated or damaged blocks are ignored: every parameter keeps its
    // value. The reader hands over each parameter's value as a number already.
    auto arbol = fervox::estado::leerArbol (data, sizeInBytes);
    if (arbol.isValid())
        parametros.replaceState (arbol);
}
