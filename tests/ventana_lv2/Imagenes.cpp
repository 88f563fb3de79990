/*
 * Moves pictures between PNG files, X windows and memory, and measures how far two of them differ.
 * Whatever the source, pixels end up as tightly packed 8-bit RGB, so a capture and a file can be
 * compared byte by byte. A picture that could not be read or captured comes back empty, and the
 * comparison reports it as a size mismatch, which never passes the tolerance.
 */
#include "Imagenes.h"

#include <X11/Xutil.h>

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace ventana_lv2
{
// `error` is written on failure only, so the caller must pass it in empty to tell the outcome from
// it.
Imagen leerPng (const std::string& archivo, std::string& error)
{
    png_image png;
    std::memset (&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    Imagen imagen;
    if (png_image_begin_read_from_file (&png, archivo.c_str()) == 0)
    {
        error = archivo + ": " + png.message;
        return {};
    }
    // Set between the two reads: the header is known by now, and the format chosen here decides
    // both the buffer size below and what libpng converts the pixels to.
    png.format = PNG_FORMAT_RGB;
    imagen.ancho = (int) png.width;
    imagen.alto = (int) png.height;
    imagen.rgb.resize (PNG_IMAGE_SIZE (png));
    if (png_image_finish_read (&png, nullptr, imagen.rgb.data(), 0, nullptr) == 0)
    {
        error = archivo + ": " + png.message;
        png_image_free (&png);
        return {};
    }
    return imagen;
}

bool escribirPng (const Imagen& imagen, const std::string& archivo)
{
    png_image png;
    std::memset (&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32) imagen.ancho;
    png.height = (png_uint_32) imagen.alto;
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file (&png, archivo.c_str(), 0, imagen.rgb.data(), 0, nullptr) != 0;
}

namespace
{
// The place of a colour mask's lowest bit and its width, to read a channel out of a pixel.
struct Canal
{
    int desplazamiento = 0;
    unsigned long maximo = 0;

    explicit Canal (unsigned long mascara)
    {
        // A zero mask has no lowest bit to find, so the loop below would never end; the channel
        // then reads as 0.
        if (mascara == 0)
            return;
        while ((mascara & 1) == 0)
        {
            mascara >>= 1;
            ++desplazamiento;
        }
        // For the mask 0x00FF00, eight shifts leave desplazamiento 8 and maximo 255.
        maximo = mascara;
    }

    std::uint8_t leer (unsigned long pixel) const
    {
        // Stretches a channel of any width to 0..255: with five bits, maximo is 31 and a value of
        // 16 gives 16 * 255 / 31 = 131.
        return maximo == 0 ? 0 : (std::uint8_t) (((pixel >> desplazamiento) & maximo) * 255 / maximo);
    }
};
} // namespace

Imagen capturar (Display* pantalla, Window ventana, int ancho, int alto)
{
    XImage* x = XGetImage (pantalla, ventana, 0, 0, (unsigned) ancho, (unsigned) alto, AllPlanes, ZPixmap);
    if (x == nullptr)
        return {};
    const Canal rojo (x->red_mask), verde (x->green_mask), azul (x->blue_mask);
    Imagen imagen;
    imagen.ancho = ancho;
    imagen.alto = alto;
    imagen.rgb.resize ((size_t) ancho * (size_t) alto * 3);
    auto* destino = imagen.rgb.data();
    for (int y = 0; y < alto; ++y)
    {
        for (int xx = 0; xx < ancho; ++xx)
        {
            const unsigned long p = XGetPixel (x, xx, y);
            *destino++ = rojo.leer (p);
            *destino++ = verde.leer (p);
            *destino++ = azul.leer (p);
        }
    }
    // Frees the pixel data along with the structure, so it must follow the last XGetPixel.
    XDestroyImage (x);
    return imagen;
}

bool Diferencia::dentroDeTolerancia() const
{
    // An empty comparison fails here, as total is 0. A 900 x 480 picture has 432000 pixels, so 432
    // of them may lie beyond toleranciaComun, provided none exceeds toleranciaMaxima.
    return mismoTamano && total > 0 && (double) fuera <= (1.0 - parteComun) * (double) total &&
           peor <= toleranciaMaxima;
}

std::string Diferencia::describir() const
{
    std::ostringstream texto;
    if (!mismoTamano)
        return "pictures of different sizes";
    texto << fuera << " of " << total << " pixels beyond " << toleranciaComun << "/255 (at most "
          << (long) ((1.0 - parteComun) * (double) total) << " allowed), the largest difference " << peor << "/255 at ("
          << xPeor << ", " << yPeor << ")";
    return texto.str();
}

Diferencia comparar (const Imagen& a, const Imagen& b)
{
    Diferencia d;
    // The valida() checks also keep pixel() from reading past the end of rgb in the loops below.
    if (a.ancho != b.ancho || a.alto != b.alto || !a.valida() || !b.valida())
    {
        d.mismoTamano = false;
        return d;
    }
    for (int y = 0; y < a.alto; ++y)
    {
        for (int x = 0; x < a.ancho; ++x)
        {
            const auto* p = a.pixel (x, y);
            const auto* q = b.pixel (x, y);
            // The channels are not summed: (10, 20, 30) against (12, 20, 25) differs by 5.
            const int diferencia =
                std::max ({ std::abs (p[0] - q[0]), std::abs (p[1] - q[1]), std::abs (p[2] - q[2]) });
            d.fuera += diferencia > toleranciaComun ? 1 : 0;
            // Strictly greater, so among equal differences the first in row order gives the
            // reported position.
            if (diferencia > d.peor)
            {
                d.peor = diferencia;
                d.xPeor = x;
                d.yPeor = y;
            }
            ++d.total;
        }
    }
    return d;
}
} // namespace ventana_lv2
