#pragma once

// Where the framework's bilinear image fill (any resampling quality but the lowest)
// samples its source and how it weighs the samples, written once for the window's own
// stretches of its layers and shadow masks, so that they pick the same pixels and
// weights as the framework does.

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The samples of `destino` pixels, `s` to a source pixel, each from its own centre.
inline std::vector<Muestra> muestrasPorPixel (int destino, int s, int ultimo)
{
    std::vector<Muestra> m ((std::size_t) destino);
    for (int k = 0; k < destino; ++k)
        m[(std::size_t) k] = muestra ((int) (((float) k + 0.5f) / (float) s * 256.0f) - 128, ultimo);
    return m;
}

// The samples of a row of `destino` pixels, a source pixel being `inversa` of one. Along a
// row the framework steps from the row's first position to past its last in whole
// 1/256ths, spreading the remainder as Bresenham's line does; so does this.
inline std::vector<Muestra> muestrasFila (float inversa, int destino, int ultimo)
{
    const int n1 = (int) (0.5f * inversa * 256.0f), n2 = (int) ((0.5f + (float) destino) * inversa * 256.0f);
    int paso = (n2 - n1) / destino, resto = (n2 - n1) % destino, modulo = resto, n = n1 - 128;
    if (modulo <= 0)
    {
        modulo += destino;
        resto += destino;
        --paso;
    }
    modulo -= destino;

    std::vector<Muestra> m ((std::size_t) destino);
    for (auto& x : m)
    {
        x = muestra (n, ultimo);
        modulo += resto;
        n += paso;
        if (modulo > 0)
        {
            modulo -= destino;
            ++n;
        }
    }
    return m;
}

// Two values weighted out of 256 in all, the second by `peso`, less `bits` bits rounded
// to the nearest: the framework's bilinear arithmetic, whole or one half at a time.
template <int bits>
inline unsigned ponderar (unsigned a, unsigned b, unsigned peso)
{
    constexpr unsigned medio = bits > 0 ? 1u << (bits - 1) : 0u;
    return ((256u - peso) * a + peso * b + medio) >> bits;
}

// One source row of `canales` bytes a pixel stretched across a destination row: the
// first, horizontal half of the separable bilinear filter, less `bits` bits.
template <int canales, int bits, typename Valor>
inline void estirarFila (const std::uint8_t* fuente, const std::vector<Muestra>& muestras, Valor* fila)
{
    for (const auto& m : muestras)
    {
        const auto* a = fuente + canales * m.indice;
        const auto* b = m.peso == 0 ? a : a + canales; // the last pixel has no next one
        for (int c = 0; c < canales; ++c)
            *fila++ = (Valor) ponderar<bits> (a[c], b[c], m.peso);
    }
}
} // namespace fervox::muestreo
