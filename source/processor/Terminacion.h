#pragma once

// The audio path's per-sample stages around the oversampled core, written once
// for any vector type of Simd.h: cleaning the input, the parallel mix, and the
// DC blocker with output gain and ceiling. Each pass also keeps the peak that
// the meters show, so no stage reads the block twice for it.

#include "PrimerOrden.h"

#include <algorithm>

namespace fervox::terminacion
{
// No real signal comes near this (+120 dBFS); it keeps the filters' sums far
// from overflowing when a host hands us garbage.
inline constexpr float entradaMaxima = 1.0e6f;

template <typename V>
FERVOX_EN_LINEA float mayor (V picos) noexcept
{
    float p[V::ancho];
    picos.guardar (p);
    float m = p[0];
    for (int k = 1; k < V::ancho; ++k)
        m = p[k] > m ? p[k] : m;
    return m;
}

// Non-finite samples become silence and absurd ones are limited, so that NaN
// or infinity can never reach the filters' memories; the clean block is also
// copied to `copia`. Returns the clean block's peak.
template <typename V>
float limpiar (float* x, float* copia, int n) noexcept
{
    // The same operations for vectors and for the single floats of the tail.
    const auto uno = [] (auto v)
    {
        using T = decltype (v);
        return T::minimo (T::maximo (T::soloFinitos (v), T::uno (-entradaMaxima)), T::uno (entradaMaxima));
    };
    V pico = V::uno (0.0f);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V v = uno (V::cargar (x + i));
        v.guardar (x + i);
        v.guardar (copia + i);
        pico = V::maximo (pico, V::abs (v));
    }
    float p = mayor (pico);
    for (; i < n; ++i)
    {
        const auto v = uno (simd::Escalar { x[i] });
        x[i] = copia[i] = v.v;
        p = std::max (p, simd::Escalar::abs (v).v);
    }
    return p;
}

// valores[k] = desde + paso (k + 1) for k in [0, n): a linear ramp's steps.
// The step numbers are whole floats, exact far beyond any block, so every
// vector width gives the same numbers as the plain expression.
template <typename V>
void escalones (float* valores, int n, float desde, float paso) noexcept
{
    float primeros[V::ancho];
    for (int k = 0; k < V::ancho; ++k)
        primeros[k] = (float) (k + 1);
    V numero = V::cargar (primeros);
    int k = 0;
    for (; k + V::ancho <= n; k += V::ancho)
    {
        (V::uno (desde) + V::uno (paso) * numero).guardar (valores + k);
        numero = numero + V::uno ((float) V::ancho);
    }
    for (; k < n; ++k)
        valores[k] = desde + paso * (float) (k + 1);
}

// The sum of squares as juce::AudioBuffer::getRMSLevel forms it (each square
// rounded to float, summed in double), in 32 interleaved sums: the compiler
// keeps them in several vectors of doubles, so the adds need not wait on each
// other. The sums are then added pairwise.
template <typename V>
double sumaCuadrados (const float* x, int n) noexcept
{
    constexpr int sumas = 32;
    double suma[sumas] = {};
    int i = 0;
    for (; i + sumas <= n; i += sumas)
        for (int k = 0; k < sumas; ++k)
        {
            const float cuadrado = x[i + k] * x[i + k];
            suma[k] += (double) cuadrado;
        }
    for (; i < n; ++i)
    {
        const float cuadrado = x[i] * x[i];
        suma[0] += (double) cuadrado;
    }
    for (int mitad = sumas / 2; mitad > 0; mitad /= 2)
        for (int k = 0; k < mitad; ++k)
            suma[k] += suma[k + mitad];
    return suma[0];
}

// The blocker's output, a vector or a float at a time: the output gain
// (unless it is unity), the ceiling, the peak, and the store. Kept by value
// inside the recursion, so the peak and the pointers stay in registers.
template <typename V, bool conGanancia>
struct Acabado
{
    float* salida;
    const float* ganancia;
    bool techo;
    V pico = V::uno (0.0f);
    float picoCola = 0.0f;

    template <typename T>
    FERVOX_EN_LINEA void operator() (int k, T y) noexcept
    {
        if constexpr (conGanancia)
            y = y * T::cargar (ganancia + k);
        if (techo)
            y = T::minimo (T::maximo (y, T::uno (-1.0f)), T::uno (1.0f));
        y.guardar (salida + k);
        if constexpr (T::ancho == V::ancho)
            pico = V::maximo (pico, V::abs (y));
        else
            picoCola = std::max (picoCola, T::abs (y).v);
    }
};

template <typename V, bool conSeco, bool conGanancia>
float terminarCon (float* humedo, const float* seco, const float* w, const float* compensacion, int n, float* u,
                   const primerorden::Tabla& dc, float& xPrevio, float& yPrevio, const float* ganancia,
                   bool techo) noexcept
{
    // The same operations, in the same order, for vectors and single floats.
    const auto mezcla = [=] (auto cargar, int i)
    {
        using T = decltype (cargar (humedo));
        if constexpr (conSeco)
            return cargar (humedo + i) * cargar (w + i) * cargar (compensacion + i) +
                   cargar (seco + i) * (T::uno (1.0f) - cargar (w + i));
        else
            return cargar (humedo + i) * cargar (compensacion + i);
    };
    const auto vector = [] (const float* p) { return V::cargar (p); };
    const auto uno = [] (const float* p) { return simd::Escalar::cargar (p); };

    // Each vector of the mix once; the one-back stream comes from it and the
    // vector before by a shuffle, not from loads that straddle vectors.
    V anterior = V::uno (xPrevio);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V actual = mezcla (vector, i);
        (actual - V::unoAtras (actual, anterior)).guardar (u + i);
        anterior = actual;
    }
    float previo = i > 0 ? mezcla (uno, i - 1).v : xPrevio;
    for (; i < n; ++i)
    {
        const float actual = mezcla (uno, i).v;
        u[i] = actual - previo;
        previo = actual;
    }
    xPrevio = previo;

    const auto acabado =
        primerorden::recorrerCon<V> (u, n, dc, yPrevio, Acabado<V, conGanancia> { humedo, ganancia, techo });
    return std::max (mayor (acabado.pico), acabado.picoCola);
}

// The parallel mix x = humedo w compensacion + seco (1 - w), then the DC
// blocker y[i] = c y[i - 1] + x[i] - x[i - 1], the output gain and, with
// techo, the 0 dBFS ceiling, written over humedo. `u` is room for n samples;
// the blocker's memory is xPrevio and yPrevio. Returns the output's peak.
// Two passes: the mixed differences, then the recursion with everything after
// it applied to each vector as it comes out.
//
// The plug-in's defaults have their own paths: seco and w null for a mix held
// fully wet (x = humedo compensacion), ganancia null for a unity output gain.
// They give the numbers the full expression gives with w = 1 and a gain of 1,
// whose extra terms are exact zeros and ones.
template <typename V>
float terminar (float* humedo, const float* seco, const float* w, const float* compensacion, int n, float* u,
                const primerorden::Tabla& dc, float& xPrevio, float& yPrevio, const float* ganancia,
                bool techo) noexcept
{
    if (n <= 0)
        return 0.0f;
    const bool conSeco = seco != nullptr && w != nullptr;
    if (conSeco && ganancia != nullptr)
        return terminarCon<V, true, true> (humedo, seco, w, compensacion, n, u, dc, xPrevio, yPrevio, ganancia, techo);
    if (conSeco)
        return terminarCon<V, true, false> (humedo, seco, w, compensacion, n, u, dc, xPrevio, yPrevio, ganancia, techo);
    if (ganancia != nullptr)
        return terminarCon<V, false, true> (humedo, seco, w, compensacion, n, u, dc, xPrevio, yPrevio, ganancia, techo);
    return terminarCon<V, false, false> (humedo, seco, w, compensacion, n, u, dc, xPrevio, yPrevio, ganancia, techo);
}
} // namespace fervox::terminacion
