#include "PresetsFabrica.h"

#include "Parametros.h"

#include <iterator>
#include <string_view>

namespace fervox::presets
{
namespace
{
namespace id = idParam;

// A character's row: its button's value of caracter, under its names.
template <int k>
constexpr ValorDeFabrica delCaracter[] = { { id::caracter, caracteres[k].valor } };

template <size_t n>
constexpr DeFabrica preset (const char* ascii, const char* nombre, const ValorDeFabrica (&valores)[n])
{
    return { ascii, nombre, valores, (int) n };
}

template <int k>
constexpr DeFabrica presetDelCaracter()
{
    return preset (caracteres[k].ascii, caracteres[k].nombre, delCaracter<k>);
}

// A preset leaves these as they are (as BibliotecaPresets.cpp's reading does).
bool esDeLaMaquina (const DescripcionParametro& d)
{
    return std::string_view (d.id) == id::calidad || std::string_view (d.id) == id::exportacion;
}
} // namespace

// The default and the characters first, with the URI fragments that hosts'
// saved sessions name.
const DeFabrica deFabrica[] = {
    { "defecto", "Defecto", nullptr, 0 },
    presetDelCaracter<0>(),
    presetDelCaracter<1>(),
    presetDelCaracter<2>(),
    presetDelCaracter<3>(),
};
static_assert (numCaracteres == 4, "one row above for each character");
const int numDeFabrica = (int) std::size (deFabrica);

Valores valoresDe (const DeFabrica& p)
{
    Valores v;
    for (const auto& d : tablaParametros)
        if (!esDeLaMaquina (d))
            v[d.id] = d.defecto;
    for (int k = 0; k < p.numValores; ++k)
        v[p.valores[k].id] = p.valores[k].valor;
    return v;
}
} // namespace fervox::presets
