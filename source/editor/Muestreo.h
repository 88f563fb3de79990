#pragma once

// Where the framework's bilinear image fill (any resampling quality but the lowest)
// samples its source, written once for the window's own stretches of its layers and
// shadow masks, so that they pick the same pixels and weights as the framework does.
namespace fervox::muestreo
{
// For one destination pixel, the source pixel on its left (or above) and the weight,
// out of 256, of the next one. Off the source's ends it holds the end pixel.
struct Muestra
{
    int indice;
    unsigned peso;
};

// `alta` is the source position of the destination pixel's centre in 1/256 of a
// pixel, less half a pixel; `ultimo` the source's last index.
inline Muestra muestra (int alta, int ultimo)
{
    const int baja = alta >> 8;
    if (baja < 0)
        return { 0, 0 };
    if (baja >= ultimo)
        return { ultimo, 0 };
    return { baja, (unsigned) (alta & 255) };
}
} // namespace fervox::muestreo
