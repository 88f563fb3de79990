// Fuzzes the state reader's XML parser against expat: whenever the reader
// accepts a text, expat must read it as a well-formed document and find the
// same tree. An input that starts with a block's mark is read as a block (its
// text as a restore takes it, and leer must agree with leerXml on it); any
// other input is taken as the XML text itself, so that mutations reach the
// parser without first having to keep an envelope intact.

#include "XmlDeReferencia.h"
#include "processor/LectorEstado.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void fallar (const char* que, std::string_view texto)
{
    std::fprintf (stderr, "%s\n%.*s\n", que, (int) std::min<size_t> (texto.size(), 2000), texto.data());
    std::abort();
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
    return 0;
}
