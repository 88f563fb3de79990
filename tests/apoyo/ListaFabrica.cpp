// Prints the factory presets from their one table, for the host tests'
// scripts to hold the LV2 bundle's presets to (tests/lv2, tests/daw): one line
// per preset in the table's order, its URI fragment (after "#preset-"), a tab,
// its label (UTF-8), a tab, then every sound parameter as ID=VALUE in its own
// units, in the parameters' table order, space-separated.
//
//   fervox-presets-fabrica

#include "processor/Parametros.h"
#include "processor/PresetsFabrica.h"

#include <cstdio>

int main()
{
    namespace presets = fervox::presets;
    for (int k = 0; k < presets::numDeFabrica; ++k)
    {
        const auto& p = presets::deFabrica[k];
        const auto valores = presets::valoresDe (p);
        std::printf ("%s\t%s\t", p.ascii, p.nombre);
        const char* separador = "";
        for (const auto& d : fervox::tablaParametros)
            if (const auto v = valores.find (d.id); v != valores.end())
            {
                std::printf ("%s%s=%g", separador, d.id, (double) v->second);
                separador = " ";
            }
        std::printf ("\n");
    }
    return 0;
}
