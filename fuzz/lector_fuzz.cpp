// Fuzzes the state reader's XML parser against expat: whenever the reader
// accepts a text, expat must read it as a well-formed document and find the
// same tree. An input that starts with a block's mark is read as a block (its
// text as a restore takes it, and leer must agree with leerXml on it); any
// other input is taken as the XML text itself, so that mutations reach the
// parser without first having to keep an envelope intact. Every "value" in an
// accepted tree is also read as a number, which must be the framework's
// reading of the same text wherever the framework can read it.

#include "XmlDeReferencia.h"
#include "processor/LectorEstado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void fallar (const char* que, std::string_view texto)
{
    std::fprintf (stderr, "%s\n%.*s\n", que, (int) std::min<size_t> (texto.size(), 2000), texto.data());
    std::abort();
}

// Whether the framework reads `t` without overflowing: it takes an exponent's
// digits into an int, so none may have more than nine after its leading zeros.
bool elMarcoLoLee (std::string_view t)
{
    for (size_t i = 0; i < t.size(); ++i)
    {
        if (t[i] != 'e' && t[i] != 'E')
            continue;
        auto k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        while (k < t.size() && t[k] == '0')
            ++k;
        size_t cifras = 0;
        while (k + cifras < t.size() && t[k + cifras] >= '0' && t[k + cifras] <= '9')
            ++cifras;
        if (cifras > 9)
            return false;
    }
    return true;
}

void compararValores (const juce::XmlElement& elemento)
{
    if (elemento.hasAttribute ("value"))
    {
        const auto& texto = elemento.getStringAttribute ("value");
        const std::string_view t (texto.toRawUTF8(), texto.getNumBytesAsUTF8());
        if (elMarcoLoLee (t))
        {
            const auto delMarco = texto.getDoubleValue();
            const double esperado = std::isnan (delMarco) ? 0.0 : delMarco;
            const double leido = fervox::estado::leerValor (t);
            if (std::memcmp (&esperado, &leido, sizeof leido) != 0)
                fallar ("a value read as another number than the framework's:", t);
        }
    }
    for (auto* hijo : elemento.getChildIterator())
        compararValores (*hijo);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano)
{
    namespace e = fervox::estado;
    const auto n = (int) std::min<std::size_t> (tamano, 1 << 20);
    const bool bloque = n >= 4 && std::memcmp (datos, "VC2!", 4) == 0;
    const auto* caracteres = reinterpret_cast<const char*> (datos);
    const auto texto =
        bloque ? e::textoDe (datos, n) : std::string_view (caracteres, ::strnlen (caracteres, (size_t) n));

    const auto arbol = e::leerXml (texto);
    if (bloque &&
        (e::leer (datos, n) != nullptr) != (arbol != nullptr && arbol->getTagName().equalsIgnoreCase (e::raiz)))
        fallar ("leer and leerXml disagree", texto);
    if (arbol == nullptr)
        return 0;

    const auto esperado = referencia::segunExpat (texto);
    if (!esperado.has_value())
        fallar ("accepted what expat finds not well-formed:", texto);
    if (*esperado != referencia::deArbol (*arbol))
        fallar ("a tree other than expat's:", texto);
    compararValores (*arbol);
    return 0;
}
