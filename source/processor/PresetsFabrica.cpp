#include "PresetsFabrica.h"

#include "Parametros.h"

#include <iterator>

namespace fervox::presets
{
namespace
{
namespace id = idParam;

// A character's row: its button's value of caracter, under its names.
template <int k>
constexpr ValorDeFabrica delCaracter[] = { { id::caracter, caracteres[k].valor } };

// The rest, each across the range in a way the characters alone are not.
// Gentle glue for a bus: a little drive, a little of it, under the dry signal.
constexpr ValorDeFabrica pegamentoBus[] = { { id::drive, 6.0f }, { id::caracter, 30.0f }, { id::mezcla, 40.0f } };
// A tape-like push: warm, all of it, a touch quieter.
constexpr ValorDeFabrica empujeCinta[] = { { id::drive, 9.5f }, { id::caracter, 38.0f }, { id::salida, -1.0f } };
// Drums crushed hard, well under the dry hits.
constexpr ValorDeFabrica bateriasDuras[] = { { id::drive, 24.0f }, { id::caracter, 80.0f }, { id::mezcla, 35.0f } };
// A loud master: clipped, not levelled back down, raised against the ceiling.
constexpr ValorDeFabrica masterTecho[] = {
    { id::drive, 6.0f }, { id::caracter, 96.0f }, { id::salida, 3.0f }, { id::compensar, 0.0f }
};
// A colour barely there, and quieter than it came in.
constexpr ValorDeFabrica colorSutil[] = {
    { id::drive, 3.0f }, { id::caracter, 50.0f }, { id::mezcla, 25.0f }, { id::salida, -6.0f }
};
// Everything at the top: full drive at the hardest clip, levelled by the compensation.
constexpr ValorDeFabrica alLimite[] = { { id::drive, 30.0f }, { id::caracter, 100.0f }, { id::salida, -3.0f } };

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
} // namespace

// The default and the characters first, with the URI fragments that hosts'
// saved sessions name.
const DeFabrica deFabrica[] = {
    { "defecto", "Defecto", nullptr, 0 },
    presetDelCaracter<0>(),
    presetDelCaracter<1>(),
    presetDelCaracter<2>(),
    presetDelCaracter<3>(),
    preset ("pegamento-bus", "Pegamento de bus", pegamentoBus),
    preset ("empuje-cinta", "Empuje de cinta", empujeCinta),
    preset ("baterias-duras", "Baterías duras", bateriasDuras),
    preset ("master-techo", "Máster al techo", masterTecho),
    preset ("color-sutil", "Color sutil", colorSutil),
    preset ("al-limite", "Al límite", alLimite),
};
static_assert (numCaracteres == 4, "one row above for each character");
const int numDeFabrica = (int) std::size (deFabrica);

Valores valoresDe (const DeFabrica& p)
{
    Valores v;
    for (const auto& d : tablaParametros)
        if (esDeSonido (d))
            v[d.id] = d.defecto;
    for (int k = 0; k < p.numValores; ++k)
        v[p.valores[k].id] = p.valores[k].valor;
    return v;
}
} // namespace fervox::presets
