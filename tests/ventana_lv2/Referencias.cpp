/*
 * Finds the picture a capture should match and keeps each one in memory once read. The settings,
 * scale, clock and zoom decide a path, which serves both as the file to read and as the key in
 * `hechas`. Where no stored reference applies, the snapshot program is run to write that file
 * first. The search over clocks asks for one picture at a time, so programs run only for the
 * clocks it reaches.
 */
#include "Referencias.h"

#include "Proceso.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

namespace ventana_lv2
{
Referencias::Referencias (std::string programa, std::string carpetaReferencias, std::string carpetaTrabajo)
    : instantanea (std::move (programa))
    , referencias (std::move (carpetaReferencias))
    , trabajo (std::move (carpetaTrabajo))
{
}

namespace
{
// The clock as fervox-snapshot's --time takes it.
std::string reloj (int pasos)
{
    // Integer arithmetic keeps the point whatever the locale: 37 gives "3.7". `pasos` must not be
    // negative.
    char texto[32];
    std::snprintf (texto, sizeof texto, "%d.%d", pasos / 10, pasos % 10);
    return texto;
}
} // namespace

std::string Referencias::deReferencia (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom) const
{
    if (!ajustes.empty() || pasos != 0)
        return {};
    // At 100 % the path is returned unchecked, so a missing picture shows up as a read error; at
    // other zooms it falls back to a snapshot.
    if (zoom == 100)
        return referencias + "/defecto-" + std::to_string (escala) + ".png";
    const auto ruta = referencias + "/defecto-" + std::to_string (escala) + "-zoom" + std::to_string (zoom) + ".png";
    return std::filesystem::exists (ruta) ? ruta : std::string();
}

std::string Referencias::archivo (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom) const
{
    if (auto ruta = deReferencia (ajustes, escala, pasos, zoom); !ruta.empty())
        return ruta;
    // Whatever changes the picture must be in the name, or two would share a file and a cache
    // entry: drive=25, zoom 150, scale 1, clock 3 give "instantanea_drive=25_zoom150_x1_t0.3.png".
    std::string nombre = "instantanea";
    for (const auto& a : ajustes)
        nombre += "_" + a;
    if (zoom != 100)
        nombre += "_zoom" + std::to_string (zoom);
    return trabajo + "/" + nombre + "_x" + std::to_string (escala) + "_t" + reloj (pasos) + ".png";
}

const Imagen& Referencias::de (const std::vector<std::string>& ajustes, int escala, int pasos, int zoom)
{
    const auto ruta = archivo (ajustes, escala, pasos, zoom);
    if (const auto hecha = hechas.find (ruta); hecha != hechas.end())
        return hecha->second;

    if (deReferencia (ajustes, escala, pasos, zoom).empty())
    {
        std::vector<std::string> argumentos { instantanea, ruta,          "--scale", std::to_string (escala),
                                              "--time",    reloj (pasos), "--zoom",  std::to_string (zoom) };
        for (const auto& a : ajustes)
        {
            argumentos.push_back ("--set");
            argumentos.push_back (a);
        }
        if (!ejecutar (argumentos))
            std::cerr << "fervox-snapshot failed for " << ruta << "\n";
    }
    std::string error;
    auto imagen = leerPng (ruta, error);
    if (!error.empty())
        std::cerr << error << "\n";
    // A failed read is kept too, so it is not tried again. Map entries stay put, so references
    // returned earlier remain valid.
    return hechas[ruta] = std::move (imagen);
}

Referencias::Coincidencia Referencias::buscar (const Imagen& captura, const std::vector<std::string>& ajustes,
                                               int escala, int desde, int hasta, int zoom)
{
    Coincidencia mejor;
    for (int pasos = desde; pasos <= hasta; ++pasos)
    {
        Coincidencia esta { pasos, comparar (captura, de (ajustes, escala, pasos, zoom)),
                            archivo (ajustes, escala, pasos, zoom) };
        if (esta.diferencia.dentroDeTolerancia())
            return esta;
        const auto& d = esta.diferencia;
        // Fewest pixels outside wins, then the smaller worst difference; a full tie keeps the
        // earlier clock. An empty range leaves `pasos` at -1.
        if (mejor.pasos < 0 || d.fuera < mejor.diferencia.fuera ||
            (d.fuera == mejor.diferencia.fuera && d.peor < mejor.diferencia.peor))
            mejor = std::move (esta);
    }
    return mejor;
}
} // namespace ventana_lv2
