#include "Procesador.h"

#include "LectorEstado.h"

// The state block is the framework's binary envelope ("VC2!", length, single-line
// XML, zero byte) around the parameter tree, with A and B's child after the
// parameters; fervox::estado::leerArbol reads it.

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

    comparacion.escribir (estado);

    const auto xml = estado.createXml();
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    // Foreign, truncated or damaged blocks are ignored: every parameter keeps its
    // value. The reader hands over each parameter's value as a number already.
    // A and B take their child out first: the parameter state keeps only the
    // rest, and the parameters become the setting in use.
    auto arbol = fervox::estado::leerArbol (data, sizeInBytes);
    if (!arbol.isValid())
        return;
    comparacion.leer (arbol);
    parametros.replaceState (arbol);
}
