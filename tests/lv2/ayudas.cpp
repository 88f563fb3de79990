// Prints the help text of each parameter in the processor's one table, for
// the LV2 description's checks to hold the ports' comments to: one line per
// parameter, its ID, a tab, then "+" and the text (UTF-8), or "-" for none.
//
//   fervox-lv2-ayudas

#include "processor/Parametros.h"

#include <cstdio>

int main()
{
    for (const auto& p : fervox::tablaParametros)
        std::printf ("%s\t%s%s\n", p.id, p.ayuda != nullptr ? "+" : "-", p.ayuda != nullptr ? p.ayuda : "");
    return 0;
}
