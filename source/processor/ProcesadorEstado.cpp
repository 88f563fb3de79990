#include "Procesador.h"

#include "LectorEstado.h"

#include <cmath>

// The state block is the framework's binary envelope ("VC2!", length, single-line
// XML, zero byte) around the parameter tree; fervox::estado::leer reads it.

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
    // Foreign, truncated or damaged blocks are ignored: every parameter keeps its value.
    const auto xml = fervox::estado::leer (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto arbol = juce::ValueTree::fromXml (*xml);

    // Every value is read as a number below, here or by the parameters (each takes
    // its value from the first child carrying its id, whatever that child's type).
    // An exponent too long for the framework's reader is shortened to one that reads
    // the same. "nan" reads as a number that no range can limit, and a parameter
    // holding it would silence the plug-in for good: like any other text that is not
    // a number, it counts as 0.
    for (auto hijo : arbol)
    {
        if (!hijo.hasProperty ("value"))
            continue;
        if (const auto texto = hijo["value"].toString(); hijo["value"].isString())
            if (const auto acotado = fervox::estado::conExponentesAcotados (texto); acotado != texto)
                hijo.setProperty ("value", acotado, nullptr);
        if (std::isnan ((double) hijo["value"]))
            hijo.setProperty ("value", 0.0, nullptr);
    }

    parametros.replaceState (arbol);
}
