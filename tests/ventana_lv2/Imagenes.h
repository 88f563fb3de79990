#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Pictures of the window: read from and written to PNG files, taken from the X
// server, and compared as the reference tests compare them (per pixel, the
// largest difference over the three channels).
namespace ventana_lv2
{
struct Imagen
{
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> rgb; // three bytes a pixel, row by row

    bool valida() const { return ancho > 0 && alto > 0 && rgb.size() == (size_t) ancho * (size_t) alto * 3; }
    const std::uint8_t* pixel (int x, int y) const { return &rgb[((size_t) y * (size_t) ancho + (size_t) x) * 3]; }
};

Imagen leerPng (const std::string& archivo, std::string& error);
bool escribirPng (const Imagen&, const std::string& archivo);

// What the X server shows of a window: its own pixels and those of its children.
Imagen capturar (Display*, Window, int ancho, int alto);

// The reference tests' tolerance: 99.9 % of the pixels within 2/255 on every
// channel, none beyond 8/255.
constexpr int toleranciaComun = 2;
constexpr int toleranciaMaxima = 8;
constexpr double parteComun = 0.999;

struct Diferencia
{
    long fuera = 0; // pixels beyond toleranciaComun
    long total = 0;
    int peor = 0; // the largest difference, out of 255
    int xPeor = 0;
    int yPeor = 0;
    bool mismoTamano = true;

    bool dentroDeTolerancia() const;
    std::string describir() const;
};

// `a` against `b`, which must be of the same size.
Diferencia comparar (const Imagen& a, const Imagen& b);
} // namespace ventana_lv2
