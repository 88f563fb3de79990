#include "LectorEstado.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fervox::estado
{
namespace
{
constexpr juce::uint32 marcaBloque = 0x21324356; // "VC2!", the framework's mark of a state block

bool esEspacio (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The characters of a name as the framework reads them, and every byte of a
// multi-byte UTF-8 sequence: a name read here is never shorter than the
// framework's, so no tag the framework opens is missed.
bool esDeNombre (char c)
{
    const auto u = (unsigned char) c;
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

// UTF-8 as the standard has it: no overlong forms, no surrogates, nothing past
// U+10FFFF. The framework's own check lets overlong forms through, and its
// parser then decodes them into names and values that it writes back as other
// bytes, which no restore reads the same.
bool esUtf8 (const unsigned char* t, size_t n)
{
    for (size_t i = 0; i < n;)
    {
        const unsigned c = t[i];
        size_t largo = 1;
        unsigned minimo = 0x80, maximo = 0xBF; // the bounds of the second byte
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            largo = 2;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            largo = 3;
            minimo = c == 0xE0 ? 0xA0 : 0x80;
            maximo = c == 0xED ? 0x9F : 0xBF;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            largo = 4;
            minimo = c == 0xF0 ? 0x90 : 0x80;
            maximo = c == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (n - i < largo || t[i + 1] < minimo || t[i + 1] > maximo)
            return false;
        for (size_t k = 2; k < largo; ++k)
            if ((t[i + k] & 0xC0) != 0x80)
                return false;
        i += largo;
    }
    return true;
}

bool esDigito (char c, int base)
{
    return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The length of the reference at the start of `t` (which begins with "&"), or
// 0 if it is not one that XML allows without a document type: one of the five
// named ones, or a character's number. The framework writes every character
// outside printable ASCII as its decimal number, control characters included,
// so any code point from 1 up is taken. Its parser reads anything else after
// "&" up to the next ";", wherever that is, across quotes and tags, so the
// tree it builds is not the one the walk sees.
size_t referencia (std::string_view t)
{
    for (std::string_view nombrada : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        if (t.substr (0, nombrada.size()) == nombrada)
            return nombrada.size();

    const int base = t.substr (0, 3) == "&#x" ? 16 : 10;
    size_t k = base == 16 ? 3 : 2;
    if (t.substr (0, 2) != "&#" || !esDigito (k < t.size() ? t[k] : '\0', base))
        return 0;
    long codigo = 0;
    for (; k < t.size() && esDigito (t[k], base); ++k)
        if ((codigo = codigo * base + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) t[k])) > 0x10FFFF)
            return 0;
    return k < t.size() && t[k] == ';' && codigo > 0 ? k + 1 : 0;
}

// Walks the text once, without recursion, the way the framework's parser
// walks it, and tells whether the block is within every bound. Tags are held
// to plain XML (a name, quoted attributes, then ">" or "/>"), which is all any
// saved block holds and on which the two readings agree; the walk ends where
// the root element closes, as the parser's does.
class Forma
{
public:
    explicit Forma (std::string_view t)
        : texto (t)
    {
    }

    bool aceptable()
    {
        if (!saltarDeclaracion())
            return false;
        for (;;)
        {
            const auto siguiente = texto.find ('<', i);
            if (!referenciasValidas (i, siguiente))
                return false;
            if ((i = siguiente) == std::string_view::npos)
                break;
            if (empieza ("<!--"))
            {
                if (!saltarHasta ("-->"))
                    return true; // cut short: nothing deeper follows
            }
            else if (empieza ("<![CDATA["))
            {
                if (!saltarHasta ("]]>"))
                    return true;
            }
            else if (empieza ("<!") || empieza ("<?"))
            {
                return false; // a document type, a declaration or a processing instruction
            }
            else if (empieza ("</"))
            {
                if (--profundidad <= 0 || !saltarHasta (">"))
                    return true; // the root has closed, or the text ends
            }
            else if (!leerEtiqueta())
            {
                return false;
            }
            else if (profundidad == 0)
            {
                return true; // an empty root element
            }
        }
        return true;
    }

private:
    bool empieza (std::string_view prefijo) const { return texto.substr (i, prefijo.size()) == prefijo; }

    // Every "&" in texto[desde, hasta) starts a reference XML allows.
    bool referenciasValidas (size_t desde, size_t hasta) const
    {
        const auto trozo = texto.substr (desde, hasta == std::string_view::npos ? hasta : hasta - desde);
        for (auto k = trozo.find ('&'); k != std::string_view::npos; k = trozo.find ('&', k + 1))
            if (referencia (trozo.substr (k)) == 0)
                return false;
        return true;
    }

    char en (size_t k) const { return k < texto.size() ? texto[k] : '\0'; }

    bool saltarHasta (std::string_view fin)
    {
        const auto k = texto.find (fin, i + 1);
        if (k == std::string_view::npos)
            return false;
        i = k + fin.size();
        return true;
    }

    void saltarEspacios()
    {
        while (esEspacio (en (i)))
            ++i;
    }

    std::string_view leerNombre()
    {
        const auto desde = i;
        while (esDeNombre (en (i)))
            ++i;
        return texto.substr (desde, i - desde);
    }

    // The leading declaration, the one processing instruction a block holds.
    bool saltarDeclaracion()
    {
        saltarEspacios();
        return !empieza ("<?xml") || saltarHasta ("?>");
    }

    // A start tag at i: its name, its attributes, then ">" or "/>".
    bool leerEtiqueta()
    {
        ++i;
        if (leerNombre().empty() || ++elementos > elementosMaximos)
            return false;
        nombres.clear();
        for (;;)
        {
            const auto antes = i;
            saltarEspacios();
            if (en (i) == '/' && en (i + 1) == '>')
            {
                i += 2;
                return sinRepetidos();
            }
            if (en (i) == '>')
            {
                ++i;
                return sinRepetidos() && ++profundidad <= profundidadMaxima;
            }
            const auto nombre = leerNombre();
            if (i == antes || nombre.empty() || ++atributos > atributosMaximos)
                return false;
            nombres.push_back (nombre);

            saltarEspacios();
            if (en (i) != '=')
                return false;
            ++i;
            saltarEspacios();
            const char comilla = en (i);
            if (comilla != '"' && comilla != '\'')
                return false;
            const auto cierre = texto.find (comilla, i + 1);
            if (cierre == std::string_view::npos || !referenciasValidas (i + 1, cierre))
                return false;
            i = cierre + 1;
        }
    }

    // XML forbids an attribute twice on one element; the framework's parser
    // takes it anyway and its trees then save one value while reading another.
    bool sinRepetidos()
    {
        std::sort (nombres.begin(), nombres.end());
        return std::adjacent_find (nombres.begin(), nombres.end()) == nombres.end();
    }

    std::string_view texto;
    size_t i = 0;
    int profundidad = 0, elementos = 0, atributos = 0;
    std::vector<std::string_view> nombres; // the current element's attributes
};
} // namespace

std::unique_ptr<juce::XmlElement> leer (const void* datos, int tamano)
{
    if (datos == nullptr || tamano <= 8 || juce::ByteOrder::littleEndianInt (datos) != marcaBloque)
        return nullptr;
    const auto declarada = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (datos, 4));
    if (declarada <= 0)
        return nullptr;

    // The framework's parser reads past the end of its buffer on text that is
    // not UTF-8; no saved block holds any.
    const auto* texto = static_cast<const char*> (datos) + 8;
    const auto longitud = (int) ::strnlen (texto, (size_t) juce::jmin (declarada, tamano - 8));
    if (!esUtf8 (reinterpret_cast<const unsigned char*> (texto), (size_t) longitud) ||
        !Forma ({ texto, (size_t) longitud }).aceptable())
        return nullptr;

    auto xml = juce::parseXML (juce::String::fromUTF8 (texto, longitud));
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
        while (desde + 1 < de.size() && de[desde] == '0' &&
               esDigito (de[desde + 1], 10)) // leading zeros count for nothing
            ++desde;
        auto hasta = desde;
        while (hasta < de.size() && esDigito (de[hasta], 10))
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
