#pragma once

// The audio path's per-sample stages around the oversampled core, written once
// for any vector type of Simd.h: cleaning the input, the parallel mix, and the
// DC blocker with output gain and ceiling. Each pass also keeps the peak that
// the meters show, so no stage reads the block twice for it.

#include "PrimerOrden.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// valores[k] = desde + paso (primero + k) for k in [0, n): a linear ramp's
// steps. The step numbers are whole floats, exact far beyond any ramp, so
// every vector width gives the same numbers as the plain expression.
template <typename V>
void escalones (float* valores, int n, float desde, float paso, int primero) noexcept
{
    float primeros[V::ancho];
    for (int k = 0; k < V::ancho; ++k)
        primeros[k] = (float) (primero + k);
    V numero = V::cargar (primeros);
    int k = 0;
    for (; k + V::ancho <= n; k += V::ancho)
    {
        (V::uno (desde) + V::uno (paso) * numero).guardar (valores + k);
        numero = numero + V::uno ((float) V::ancho);
    }
    for (; k < n; ++k)
        valores[k] = desde + paso * (float) (primero + k);
}

template <typename V>
FERVOX_EN_LINEA float menor (V valores) noexcept
{
    float v[V::ancho];
    valores.guardar (v);
    float m = v[0];
    for (int k = 1; k < V::ancho; ++k)
        m = v[k] < m ? v[k] : m;
    return m;
}

// u[i] = a x[i]^2: a level detector's input, each square weighted for the
// smoother that follows it.
template <typename V>
void cuadrados (const float* x, float* u, int n, float a) noexcept
{
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V v = V::cargar (x + i);
        (V::uno (a) * (v * v)).guardar (u + i);
    }
    for (; i < n; ++i)
        u[i] = a * (x[i] * x[i]);
}

// t[i] = clamp (sqrt (e[i] / h[i]), minimo, maximo): the compensation's
// target gain per sample from the input's and the processed signal's mean
// squares. Where either level is at or below `silencio` the target must hold
// its last value instead, which no vector can do: then it returns false and t
// holds nothing of use.
template <typename V>
bool objetivos (const float* e, const float* h, float* t, int n, float silencio, float minimo, float maximo) noexcept
{
    V suelo = V::uno (std::numeric_limits<float>::max());
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V ve = V::cargar (e + i), vh = V::cargar (h + i);
        suelo = V::minimo (suelo, V::minimo (ve, vh));
        const V r = V::raiz (ve / vh);
        V::minimo (V::maximo (r, V::uno (minimo)), V::uno (maximo)).guardar (t + i);
    }
    float sueloCola = std::numeric_limits<float>::max();
    for (; i < n; ++i)
    {
        sueloCola = std::min (sueloCola, std::min (e[i], h[i]));
        t[i] = std::clamp (std::sqrt (e[i] / h[i]), minimo, maximo);
    }
    return std::min (menor (suelo), sueloCola) > silencio;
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
                   const primerorden::Tabla& dc, float& xPrevio, double& yPrevio, const float* ganancia,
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
                const primerorden::Tabla& dc, float& xPrevio, double& yPrevio, const float* ganancia,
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
