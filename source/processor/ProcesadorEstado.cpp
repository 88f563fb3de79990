#include "Procesador.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

// The state block is the framework's binary envelope ("VC2!", length, single-line
// XML, zero byte) around the parameter tree.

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

namespace
{
constexpr juce::uint32 marcaBloque = 0x21324356; // "VC2!", the framework's mark of a state block

// A processing instruction ("<?...?>") anywhere but in the leading declaration.
// No block we write has one, and the framework's XML parser loops for ever on one
// that is followed by text inside an element: a host restoring such a project
// would hang.
bool instruccionDentro (std::string_view texto)
{
    const auto inicio = texto.find_first_not_of (" \t\r\n");
    if (inicio != std::string_view::npos && texto.substr (inicio, 5) == "<?xml")
    {
        const auto fin = texto.find ("?>", inicio);
        if (fin == std::string_view::npos)
            return true;
        texto.remove_prefix (fin + 2);
    }
    return texto.find ("<?") != std::string_view::npos;
}

// The XML text of a state block: the framework's envelope read as the framework
// reads it (a block cut short is read as far as it goes), but refusing text that
// is not UTF-8, which no saved block holds and on which the framework's XML
// parser reads past the end of its buffer.
std::unique_ptr<juce::XmlElement> leerXml (const void* datos, int tamano)
{
    if (datos == nullptr || tamano <= 8 || juce::ByteOrder::littleEndianInt (datos) != marcaBloque)
        return nullptr;
    const auto declarada = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (datos, 4));
    if (declarada <= 0)
        return nullptr;

    const auto* texto = static_cast<const char*> (datos) + 8;
    const auto longitud = (int) ::strnlen (texto, (size_t) juce::jmin (declarada, tamano - 8));
    if (!juce::CharPointer_UTF8::isValidString (texto, longitud) || instruccionDentro ({ texto, (size_t) longitud }))
        return nullptr;
    return juce::parseXML (juce::String::fromUTF8 (texto, longitud));
}

// XML forbids an attribute twice on one element; the framework's parser takes it
// anyway and its trees then save one value while reading another. Such a block
// is no XML we could have written.
bool atributosRepetidos (const juce::XmlElement& raiz)
{
    std::vector<const juce::XmlElement*> pendientes { &raiz };
    while (!pendientes.empty())
    {
        const auto* e = pendientes.back();
        pendientes.pop_back();
        juce::StringArray nombres;
        for (int i = 0; i < e->getNumAttributes(); ++i)
            if (!nombres.addIfNotAlreadyThere (e->getAttributeName (i), false))
                return true;
        for (const auto* hijo : e->getChildIterator())
            pendientes.push_back (hijo);
    }
    return false;
}
} // namespace

void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    // Foreign, truncated or damaged blocks are ignored: every parameter keeps its value.
    const auto xml = leerXml (data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (parametros.state.getType().toString()) ||
        atributosRepetidos (*xml))
        return;

    auto arbol = juce::ValueTree::fromXml (*xml);

    // "nan" reads as a number that no range can limit, and a parameter holding
    // it would silence the plug-in for good: like any other text that is not a
    // number, it counts as 0. (A parameter takes its value from the first child
    // carrying its id, whatever that child's type.)
    for (auto hijo : arbol)
        if (hijo.hasProperty ("value") && std::isnan ((double) hijo["value"]))
            hijo.setProperty ("value", 0.0, nullptr);

    parametros.replaceState (arbol);
}
