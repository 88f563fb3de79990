#pragma once

#include "Imagenes.h"

#include <map>
#include <string>
#include <vector>

namespace ventana_lv2
{
// The pictures the window must look like, at a backdrop clock of `pasos` tenths
// of a second and a zoom of `zoom` percent: tests/ventana's reference picture
// for the default settings at clock 0 where there is one for that zoom, and
// fervox-snapshot's for anything else, each made once and kept in the work folder.
class Referencias
{
public:
    Referencias (std::string instantanea, std::string carpetaReferencias, std::string carpetaTrabajo);

    // `ajustes` as fervox-snapshot's --set takes them ("drive=25"); an empty picture if it could not be made.
    const Imagen& de (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom = 100);

    struct Coincidencia
    {
        int pasos = -1;
        Diferencia diferencia;
        std::string archivo; // the picture it was compared with
    };

    // The window's clock is known only roughly: the first picture of clocks `desde`
    // to `hasta` tenths that the capture matches within the tolerance, or else
    // the closest of them.
    Coincidencia buscar (const Imagen& captura, const std::vector<std::string>& ajustes, int escala, int desde,
                         int hasta, int zoom = 100);

private:
    // tests/ventana's picture for these, if it has one.
    std::string deReferencia (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom) const;
    std::string archivo (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom) const;

    const std::string instantanea, referencias, trabajo;
    std::map<std::string, Imagen> hechas;
};
} // namespace ventana_lv2
