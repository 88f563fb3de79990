#pragma once

// The audio path's per-sample stages around the oversampled core, written once
// for any vector type of Simd.h: cleaning the input, the parallel mix, and the
// DC blocker with output gain and ceiling. Each pass also keeps the peak that
// the meters show, so no stage reads the block twice for it.

#include "PrimerOrden.h"
#include "TerminacionEntradas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace fervox::terminacion
{
// No real signal comes near this (+120 dBFS); it keeps the filters' sums far
// from overflowing when a host hands us garbage.
inline constexpr float entradaMaxima = 1.0e6f;

// A vector's lanes reduced to one, first to last: `queda (lane, so far)`
// returns the one kept.
template <typename V, typename Queda>
FERVOX_EN_LINEA float reducir (V v, Queda queda) noexcept
{
    float x[V::ancho];
    v.guardar (x);
    float m = x[0];
    for (int k = 1; k < V::ancho; ++k)
        m = queda (x[k], m);
    return m;
}

template <typename V>
FERVOX_EN_LINEA float mayor (V picos) noexcept
{
    return reducir (picos, [] (float x, float m) { return x > m ? x : m; });
}

template <typename V>
FERVOX_EN_LINEA float menor (V valores) noexcept
{
    return reducir (valores, [] (float x, float m) { return x < m ? x : m; });
}

// Non-finite samples become silence and absurd ones are limited, so that NaN
// or infinity can never reach the filters' memories; the clean block is also
// copied to `copia`. Returns the clean block's peak, each sample's magnitude
// weighted by caida[i] (its held peak's decay to the end of the block).
template <typename V>
float limpiar (float* x, float* copia, int n, const float* caida) noexcept
{
    // The same operations for vectors and for the single floats of the tail.
    const auto sanear = [] (auto v)
    {
        using T = decltype (v);
        return T::minimo (T::maximo (T::soloFinitos (v), T::todos (-entradaMaxima)), T::todos (entradaMaxima));
    };
    V pico = V::todos (0.0f);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V v = sanear (V::cargar (x + i));
        v.guardar (x + i);
        v.guardar (copia + i);
        pico = V::maximo (pico, V::abs (v) * V::cargar (caida + i));
    }
    float p = mayor (pico);
    for (; i < n; ++i)
    {
        const auto v = sanear (simd::Escalar { x[i] });
        x[i] = copia[i] = v.v;
        p = std::max (p, simd::Escalar::abs (v).v * caida[i]);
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
        (V::todos (desde) + V::todos (paso) * numero).guardar (valores + k);
        numero = numero + V::todos ((float) V::ancho);
    }
    for (; k < n; ++k)
        valores[k] = desde + paso * (float) (primero + k);
}

// Stores a recursion's outputs and keeps the smallest of them.
template <typename V>
struct GuardarConMenor
{
    float* e;
    V menorVector = V::todos (std::numeric_limits<float>::max());
    float menorCola = std::numeric_limits<float>::max();

    template <typename T>
    FERVOX_EN_LINEA void operator() (int k, T y) noexcept
    {
        y.guardar (e + k);
        if constexpr (std::is_same_v<T, V>)
            menorVector = V::minimo (menorVector, y);
        else
            menorCola = std::min (menorCola, y.v);
    }
};

// e[i] = c e[i - 1] + a x[i]^2, with c and e[-1] in the table and the
// memory: a level detector, each square weighted and smoothed. Returns the
// smallest level written.
template <typename V>
float nivel (const float* x, float* e, int n, float a, const primerorden::Tabla& t, double& memoria) noexcept
{
    const auto cuadrado = [x, a] (int i, auto tipo)
    {
        using T = decltype (tipo);
        const T v = T::cargar (x + i);
        return T::todos (a) * (v * v);
    };
    const auto g = primerorden::recorrerDesde<V> (cuadrado, n, t, memoria, GuardarConMenor<V> { e });
    return std::min (menor (g.menorVector), g.menorCola);
}

// The compensation's gain following its target, where every level is above
// silence: the target is r[i] = clamp (sqrt (e[i] / h[i]), minimo, maximo),
// the ratio of the input's and the processed signal's mean squares as an
// amplitude, and the gain g[i] = r[i] + d[i], where the distance d decays by
// c (in the table) each sample and takes every move of the target:
// d[i] = c (d[i - 1] + r[i - 1] - r[i]). That is the one-pole follower
// g[i] = c g[i - 1] + (1 - c) r[i], written so that a target at rest gives
// the gain exactly. `distancia` is d's memory and `anterior` r[-1]; both
// move on to the slice's end.
template <typename V>
void seguirObjetivo (const float* e, const float* h, float* g, int n, float minimo, float maximo,
                     const primerorden::Tabla& t, double& distancia, float& anterior) noexcept
{
    const float c = t.coeficiente;
    struct Objetivos // the targets of the step being made, shared by input and output
    {
        V vector;
        float cola;
    } actual { V::todos (anterior), anterior };

    const auto movimiento = [&] (int i, auto tipo)
    {
        using T = decltype (tipo);
        const T r = T::minimo (T::maximo (T::raiz (T::cargar (e + i) / T::cargar (h + i)), T::todos (minimo)),
                               T::todos (maximo));
        if constexpr (std::is_same_v<T, V>)
        {
            const V u = V::todos (c) * (V::unoAtras (r, actual.vector) - r);
            actual = { r, V::ultimo (r) };
            return u;
        }
        else
        {
            const T u = T::todos (c) * (T { actual.cola } - r);
            actual.cola = r.v;
            return u;
        }
    };
    const auto ganancia = [&] (int k, auto d)
    {
        using T = decltype (d);
        if constexpr (std::is_same_v<T, V>)
            (d + actual.vector).guardar (g + k);
        else
            g[k] = d.v + actual.cola;
    };
    primerorden::recorrerDesde<V> (movimiento, n, t, distancia, ganancia);
    anterior = actual.cola;
}

// The blocker's output, a vector or a float at a time: the output gain
// (unless it is unity), the ceiling, the peak weighted by `caida`, and the
// store. Kept by value inside the recursion, so the peak and the pointers
// stay in registers.
template <typename V, bool conGanancia>
struct Acabado
{
    float* salida;
    const float* ganancia;
    const float* caida;
    bool techo;
    V pico = V::todos (0.0f);
    float picoCola = 0.0f;

    template <typename T>
    FERVOX_EN_LINEA void operator() (int k, T y) noexcept
    {
        if constexpr (conGanancia)
            y = y * T::cargar (ganancia + k);
        if (techo)
            y = T::minimo (T::maximo (y, T::todos (-1.0f)), T::todos (1.0f));
        y.guardar (salida + k);
        if constexpr (T::ancho == V::ancho)
            pico = V::maximo (pico, V::abs (y) * V::cargar (caida + k));
        else
            picoCola = std::max (picoCola, T::abs (y).v * caida[k]);
    }
};

template <typename V, bool conSeco, bool conGanancia>
float terminarCon (const Entradas& e) noexcept
{
    // The fields in locals, which the compiler keeps in registers: read
    // through the reference, every store could alias them.
    float* const humedo = e.humedo;
    const float* const seco = e.seco;
    const float* const humedad = e.humedad;
    const float* const compensacion = e.compensacion;
    float* const u = e.diferencias;
    const int n = e.n;
    auto& memoria = *e.memoria;

    // The same operations, in the same order, for vectors and single floats.
    const auto mezcla = [=] (auto cargar, int i)
    {
        using T = decltype (cargar (humedo));
        if constexpr (conSeco)
            return cargar (humedo + i) * cargar (humedad + i) * cargar (compensacion + i) +
                   cargar (seco + i) * (T::todos (1.0f) - cargar (humedad + i));
        else
            return cargar (humedo + i) * cargar (compensacion + i);
    };
    const auto vector = [] (const float* p) { return V::cargar (p); };
    const auto escalar = [] (const float* p) { return simd::Escalar::cargar (p); };

    // Each vector of the mix once; the one-back stream comes from it and the
    // vector before by a shuffle, not from loads that straddle vectors.
    V anterior = V::todos (memoria.entrada);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
    {
        const V actual = mezcla (vector, i);
        (actual - V::unoAtras (actual, anterior)).guardar (u + i);
        anterior = actual;
    }
    float previo = i > 0 ? mezcla (escalar, i - 1).v : memoria.entrada;
    for (; i < n; ++i)
    {
        const float actual = mezcla (escalar, i).v;
        u[i] = actual - previo;
        previo = actual;
    }
    memoria.entrada = previo;

    const auto acabado = primerorden::recorrerCon<V> (u, n, *e.dc, memoria.salida,
                                                      Acabado<V, conGanancia> { humedo, e.ganancia, e.caida, e.techo });
    return std::max (mayor (acabado.pico), acabado.picoCola);
}

// The parallel mix x = humedo * humedad * compensacion + seco * (1 - humedad), then the DC
// blocker y[i] = c y[i - 1] + x[i] - x[i - 1], the output gain and, with
// techo, the 0 dBFS ceiling, written over humedo. The blocker's memory is
// the inputs'; the mixed differences go to their room for n samples. Returns
// the output's peak, each sample's magnitude weighted by caida[i], as limpiar's.
// Two passes: the mixed differences, then the recursion with everything after
// it applied to each vector as it comes out.
//
// The plug-in's defaults have their own paths: a mix held fully wet
// (x = humedo compensacion) and a unity output gain. They give the numbers
// the full expression gives with humedad = 1 and a gain of 1, whose extra
// terms are exact zeros and ones.
template <typename V>
float terminar (const Entradas& e) noexcept
{
    if (e.n <= 0)
        return 0.0f;
    const bool conSeco = e.mezcla == Mezcla::paralela;
    const bool conGanancia = e.salida == Salida::conGanancia;
    if (conSeco && conGanancia)
        return terminarCon<V, true, true> (e);
    if (conSeco)
        return terminarCon<V, true, false> (e);
    if (conGanancia)
        return terminarCon<V, false, true> (e);
    return terminarCon<V, false, false> (e);
}
} // namespace fervox::terminacion
