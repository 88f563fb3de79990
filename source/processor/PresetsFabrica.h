#pragma once

// The factory presets, in one table: the window's preset menu lists them and
// the LV2 bundle's presets.ttl is written from them. A preset names only the
// sound parameters it moves away from their defaults; the two oversampling
// settings are never in one.

#include "BibliotecaPresets.h"

namespace fervox::presets
{
// One sound parameter's value in a factory preset, in its own units.
struct ValorDeFabrica
{
    const char* id;
    float valor;
};

struct DeFabrica
{
    const char* ascii;  // the LV2 preset's URI fragment after "#preset-"; never renamed
    const char* nombre; // as the window and hosts show it (UTF-8)
    const ValorDeFabrica* valores;
    int numValores;
};

// In the menu's order: "Defecto" (nothing moved), the four characters (caracter
// at each one's value, under its names), then a few that show the range. A row
// is never removed nor its ascii changed: hosts' saved sessions name the LV2
// presets by it.
extern const DeFabrica deFabrica[];
extern const int numDeFabrica;

// Every sound parameter of a factory preset: its own values, the defaults for the rest.
Valores valoresDe (const DeFabrica&);
} // namespace fervox::presets
