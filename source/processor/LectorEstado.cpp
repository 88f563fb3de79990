#include "LectorEstado.h"

#include <cstring>
#include <string>
#include <string_view>

namespace fervox::estado
{
namespace
{
constexpr juce::uint32 marcaBloque = 0x21324356; // "VC2!", the framework's mark of a state block

bool esDigito (char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

std::string_view textoDe (const void* datos, int tamano)
{
    if (datos == nullptr || tamano <= 8 || juce::ByteOrder::littleEndianInt (datos) != marcaBloque)
        return {};
    const auto declarada = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (datos, 4));
    if (declarada <= 0)
        return {};
    const auto* texto = static_cast<const char*> (datos) + 8;
    return { texto, ::strnlen (texto, (size_t) juce::jmin (declarada, tamano - 8)) };
}

std::unique_ptr<juce::XmlElement> leer (const void* datos, int tamano)
{
    const auto texto = textoDe (datos, tamano);
    auto xml = texto.empty() ? nullptr : leerXml (texto);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (raiz))
        return nullptr;
    return xml;
}

juce::String conExponentesAcotados (const juce::String& texto)
{
    // Byte by byte over the UTF-8 text: an exponent is ASCII, and every other byte is
    // copied as it is. Built in one std::string, as a value can be a megabyte long.
    constexpr size_t cifrasMaximas = 9;
    const std::string_view de (texto.toRawUTF8(), texto.getNumBytesAsUTF8());
    std::string a;
    size_t copiado = 0; // de[0, copiado) is in `a`
    for (size_t i = 0; i < de.size(); ++i)
    {
        if (de[i] != 'e' && de[i] != 'E')
            continue;
        auto desde = i + 1;
        if (desde < de.size() && (de[desde] == '+' || de[desde] == '-'))
            ++desde;
        while (desde + 1 < de.size() && de[desde] == '0' && esDigito (de[desde + 1])) // leading zeros count for nothing
            ++desde;
        auto hasta = desde;
        while (hasta < de.size() && esDigito (de[hasta]))
            ++hasta;
        if (hasta - desde > cifrasMaximas)
        {
            a.append (de.substr (copiado, desde - copiado)).append (cifrasMaximas, '9');
            copiado = hasta;
        }
        i = hasta - 1;
    }
    if (copiado == 0)
        return texto;
    a.append (de.substr (copiado));
    return juce::String::fromUTF8 (a.data(), (int) a.size());
}
} // namespace fervox::estado
