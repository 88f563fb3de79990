#pragma once

// The window's composite, row by row: the backdrop's sketch stretched bilinearly, the
// static layer and then the live layer blended over it, written into an opaque
// three-byte image. The same pixels the framework's transformed image fill and image
// blends made of the three layers (within a level of rounding), in one pass per row.

#include "Muestreo.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fervox::composicion
{
// The live layer is told apart in square tiles of physical pixels: which hold anything.
inline constexpr int ladoTesela = 32;

inline int teselasEn (int pixeles)
{
    return (pixeles + ladoTesela - 1) / ladoTesela;
}

// Row by row, one flag per tile: whether any of its pixels is not transparent.
inline std::vector<bool> teselasConTinta (const juce::Image& capa)
{
    const juce::Image::BitmapData datos (capa, juce::Image::BitmapData::readOnly);
    const int columnas = teselasEn (datos.width);
    std::vector<bool> tinta ((size_t) (columnas * teselasEn (datos.height)));
    for (int y = 0; y < datos.height; ++y)
    {
        const auto* fila = datos.getLinePointer (y);
        for (int x = 0; x < datos.width; ++x)
            if (fila[4 * x + 3] != 0)
                tinta[(size_t) ((y / ladoTesela) * columnas + x / ladoTesela)] = true;
    }
    return tinta;
}

namespace detalle
{
// What one row of the composite is made of, four bytes a pixel but the three-byte result.
struct Fila
{
    const std::uint8_t* arriba; // the stretched sketch rows above and below the row
    const std::uint8_t* abajo;
    unsigned pesoAbajo; // out of 256
    const std::uint8_t* estatica;
    const std::uint8_t* viva;
    std::uint8_t* salida;
    int ancho;
};

// The blends as the framework blends premultiplied pixels: each channel plus the one
// below times 256 less the layer's alpha, over 256, held at 255.
inline unsigned sobre (unsigned capa, unsigned alfaCapa, unsigned debajo)
{
    return std::min (255u, capa + ((debajo * (256u - alfaCapa)) >> 8));
}

inline void pixel (const Fila& f, int x, bool conViva)
{
    const int i = 4 * x;
    for (int c = 0; c < 3; ++c)
    {
        const unsigned fondo = muestreo::ponderar<8> (f.arriba[i + c], f.abajo[i + c], f.pesoAbajo);
        unsigned v = sobre (f.estatica[i + c], f.estatica[i + 3], fondo);
        if (conViva)
            v = sobre (f.viva[i + c], f.viva[i + 3], v);
        f.salida[3 * x + c] = (std::uint8_t) v;
    }
}

#if defined(__SSE2__)
// Sixteen bytes of a row, at any alignment.
inline __m128i cargar16 (const std::uint8_t* p)
{
    return _mm_loadu_si128 (static_cast<const __m128i*> (static_cast<const void*> (p)));
}
inline void guardar16 (std::uint8_t* p, __m128i v)
{
    _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (p)), v);
}

// Two pixels' channels as 16-bit lanes: every intermediate fits, so SSE2 takes eight at a time.
struct Pesos
{
    __m128i arriba, abajo;
};

inline __m128i alfaDe (__m128i p)
{
    return _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (p, 0xFF), 0xFF);
}

inline __m128i sobre (__m128i capa, __m128i debajo)
{
    const __m128i entero = _mm_set1_epi16 (256), tope = _mm_set1_epi16 (255);
    const __m128i suma =
        _mm_add_epi16 (capa, _mm_srli_epi16 (_mm_mullo_epi16 (debajo, _mm_sub_epi16 (entero, alfaDe (capa))), 8));
    return _mm_min_epi16 (suma, tope);
}

inline __m128i dosPixeles (__m128i a, __m128i b, const Pesos& w, __m128i estatica, const __m128i* viva)
{
    const __m128i medio = _mm_set1_epi16 (128);
    const __m128i fondo = _mm_srli_epi16 (
        _mm_add_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (a, w.arriba), _mm_mullo_epi16 (b, w.abajo)), medio), 8);
    const __m128i v = sobre (estatica, fondo);
    return viva != nullptr ? sobre (*viva, v) : v;
}

// Four four-byte pixels as three-byte ones in the register's low 12 bytes: each 64-bit
// half packs its pair into six bytes, then the upper six move down next to the lower.
inline __m128i aTresBytes (__m128i p)
{
    const __m128i pares = _mm_set_epi32 (0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i impares = _mm_set_epi32 (0x00FFFFFF, 0, 0x00FFFFFF, 0);
    const __m128i mitadBaja = _mm_set_epi32 (0, 0, -1, -1);
    const __m128i seis = _mm_or_si128 (_mm_and_si128 (p, pares), _mm_srli_epi64 (_mm_and_si128 (p, impares), 8));
    return _mm_or_si128 (_mm_and_si128 (seis, mitadBaja), _mm_srli_si128 (_mm_andnot_si128 (mitadBaja, seis), 2));
}
#endif

// A layer's row of n pixels blended over another's, all four channels.
inline void sobreFila (const std::uint8_t* capa, std::uint8_t* fila, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4)
    {
        const __m128i c = cargar16 (capa + 4 * x);
        const __m128i f = cargar16 (fila + 4 * x);
        const __m128i bajo = sobre (_mm_unpacklo_epi8 (c, cero), _mm_unpacklo_epi8 (f, cero));
        const __m128i alto = sobre (_mm_unpackhi_epi8 (c, cero), _mm_unpackhi_epi8 (f, cero));
        guardar16 (fila + 4 * x, _mm_packus_epi16 (bajo, alto));
    }
#endif
    for (int i = 4 * x; i < 4 * n; ++i)
        fila[i] = (std::uint8_t) sobre (capa[i], capa[i | 3], fila[i]);
}

// A run of pixels [desde, hasta) of a row. Four at a time each write 16 bytes of which 12 are
// theirs; the next four overwrite the rest, so that is done only while the row goes on.
inline void racha (const Fila& f, int desde, int hasta, bool conViva)
{
    int x = desde;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128();
    const Pesos w { _mm_set1_epi16 ((short) (256u - f.pesoAbajo)), _mm_set1_epi16 ((short) f.pesoAbajo) };
    constexpr int bytesDeMas = 16 - 12;
    for (; x + 4 <= hasta && 3 * (x + 4) + bytesDeMas <= 3 * f.ancho; x += 4)
    {
        const __m128i a = cargar16 (f.arriba + 4 * x);
        const __m128i b = cargar16 (f.abajo + 4 * x);
        const __m128i e = cargar16 (f.estatica + 4 * x);
        const __m128i v = conViva ? cargar16 (f.viva + 4 * x) : cero;
        const __m128i vBajo = _mm_unpacklo_epi8 (v, cero), vAlto = _mm_unpackhi_epi8 (v, cero);
        const __m128i bajo = dosPixeles (_mm_unpacklo_epi8 (a, cero), _mm_unpacklo_epi8 (b, cero), w,
                                         _mm_unpacklo_epi8 (e, cero), conViva ? &vBajo : nullptr);
        const __m128i alto = dosPixeles (_mm_unpackhi_epi8 (a, cero), _mm_unpackhi_epi8 (b, cero), w,
                                         _mm_unpackhi_epi8 (e, cero), conViva ? &vAlto : nullptr);
        guardar16 (f.salida + 3 * x, aTresBytes (_mm_packus_epi16 (bajo, alto)));
    }
#endif
    for (; x < hasta; ++x)
        pixel (f, x, conViva);
}
} // namespace detalle

// A tile laid over a layer's rows from `desde` up to `hasta` (all of them by default)
// from the layer's top-left corner, one tile pixel per pixel, blended as the
// framework's tiled image fill blends it. A layer that holds the rows of a larger
// one from row `origen` down takes the tile as that one does.
inline void teselar (const juce::Image& tesela, juce::Image& capa, int desde = 0, int hasta = -1, int origen = 0)
{
    const juce::Image::BitmapData t (tesela, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData c (capa, juce::Image::BitmapData::readWrite);
    jassert (t.pixelStride == 4 && c.pixelStride == 4 && origen >= 0);
    for (int y = std::max (0, desde); y < (hasta < 0 ? c.height : std::min (hasta, c.height)); ++y)
        for (int x = 0; x < c.width; x += t.width)
            detalle::sobreFila (t.getLinePointer ((y + origen) % t.height), c.getPixelPointer (x, y),
                                std::min (t.width, c.width - x));
}

// The composite of the backdrop's sketch (stretched by `estiramiento`), the static layer
// and the live layer (whose tiles with anything in them `tintaViva` lists), all but the
// sketch of the destination's size.
inline void componer (const juce::Image& boceto, const juce::Image& estatica, const juce::Image& viva,
                      const std::vector<bool>& tintaViva, juce::Image& destino,
                      const juce::AffineTransform& estiramiento)
{
    using namespace detalle;
    const juce::Image::BitmapData b (boceto, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (estatica, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData v (viva, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData d (destino, juce::Image::BitmapData::writeOnly);
    jassert (b.pixelStride == 4 && e.pixelStride == 4 && v.pixelStride == 4 && d.pixelStride == 3);

    const auto inversa = estiramiento.inverted();
    const auto columnas = muestreo::muestrasFila (inversa.mat00, d.width, b.width - 1);
    const size_t largo = (size_t) d.width * 4;

    // The two stretched source rows the current destination row lies between.
    std::vector<std::uint8_t> filas[2] = { std::vector<std::uint8_t> (largo), std::vector<std::uint8_t> (largo) };
    int deFila[2] = { -1, -1 };
    auto filaEstirada = [&] (int y) -> const std::uint8_t*
    {
        for (int i = 0; i < 2; ++i)
            if (deFila[i] == y)
                return filas[i].data();
        const int libre = deFila[0] == y - 1 ? 1 : 0;                                      // keep the row above
        muestreo::estirarFila<4, 8> (b.getLinePointer (y), columnas, filas[libre].data()); // rounded to 8 bits
        deFila[libre] = y;
        return filas[libre].data();
    };

    const int teselas = teselasEn (d.width);
    for (int y = 0; y < d.height; ++y)
    {
        const auto m = muestreo::muestra ((int) (((float) y + 0.5f) * inversa.mat11 * 256.0f) - 128, b.height - 1);
        const auto* arriba = filaEstirada (m.indice);
        const Fila fila { arriba,
                          m.peso == 0 ? arriba : filaEstirada (m.indice + 1),
                          m.peso,
                          e.getLinePointer (y),
                          v.getLinePointer (y),
                          d.getLinePointer (y),
                          d.width };

        // Runs of tiles with and without the live layer.
        const auto conViva = [&] (int t) { return (bool) tintaViva[(size_t) ((y / ladoTesela) * teselas + t)]; };
        for (int t = 0; t < teselas;)
        {
            const bool tinta = conViva (t);
            const int desde = t;
            while (t < teselas && conViva (t) == tinta)
                ++t;
            racha (fila, desde * ladoTesela, std::min (d.width, t * ladoTesela), tinta);
        }
    }
}
} // namespace fervox::composicion
