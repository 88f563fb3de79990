#pragma once

// The two kernels of a 2x half-band FIR stage, written once for any vector
// type of Simd.h.
//
// A half-band low-pass of N = 4P - 1 taps is symmetric, its centre tap sits at
// 2P - 1 and every other odd tap is zero. Of the 2P even taps only P distinct
// values remain, pairs[j] = h[2j], each applied to two samples at once.
//
// Up-sampling one stream x gives, for every input sample, an even output from
// the P pairs over the last 2P inputs, and an odd output that is the centre
// tap times one input P - 1 samples back. Down-sampling a stream u gives, for
// every two inputs, the pairs over the last 2P even samples plus the centre tap
// times the odd sample P steps back.
//
// The history lives in front of the new samples in the same linear buffer, so
// every output is a plain dot product over contiguous memory: X[i + k] for the
// output i, with the newest sample at X[i + 2P - 1]. Outputs are computed
// several vectors at a time (independent sums keep the pipeline busy); each
// output's sum runs over j in the same order whatever the vector width, with
// a rounding after every product and every sum, as the plain loop would.

#include "Simd.h"

namespace fervox::mediabanda
{
template <typename V>
FERVOX_EN_LINEA V parDe (const float* x, const float* coef, int p, int j) noexcept
{
    return V::todos (coef[j]) * (V::cargar (x + j) + V::cargar (x + 2 * p - 1 - j));
}

// `U` vectors of outputs starting at X: the symmetric part only.
template <typename V, int U>
FERVOX_EN_LINEA void pares (const float* x, const float* coef, int p, V* suma) noexcept
{
    for (int u = 0; u < U; ++u)
        suma[u] = parDe<V> (x + u * V::ancho, coef, p, 0);
    for (int j = 1; j < p; ++j)
    {
        const V c = V::todos (coef[j]);
        for (int u = 0; u < U; ++u)
        {
            const float* xu = x + u * V::ancho;
            suma[u] = V::mulSuma (c, V::cargar (xu + j) + V::cargar (xu + 2 * p - 1 - j), suma[u]);
        }
    }
}

// Tails shorter than a vector go through the same code one float at a time;
// every helper is forced inline so each instruction set keeps its own copy.

// y[2i] = the pairs at i, y[2i + 1] = centro * x[i + P], for i in [0, n), in
// groups of U vectors (unrolled) while they last; returns where it stopped.
template <typename V, int U>
FERVOX_EN_LINEA int subirPorGrupos (const float* x, int n, const float* coef, int p, float centro, float* y) noexcept
{
    int i = 0;
    for (; i + U * V::ancho <= n; i += U * V::ancho)
    {
        V suma[static_cast<unsigned> (U)];
        pares<V, U> (x + i, coef, p, suma);
        for (int u = 0; u < U; ++u)
        {
            const int k = i + u * V::ancho;
            V::intercalar (suma[u], V::todos (centro) * V::cargar (x + k + p), y + 2 * k);
        }
    }
    return i;
}

template <typename V>
void subir (const float* x, int n, const float* coef, int p, float centro, float* y) noexcept
{
    int i = subirPorGrupos<V, 4> (x, n, coef, p, centro, y);
    i += subirPorGrupos<V, 1> (x + i, n - i, coef, p, centro, y + 2 * i);
    subirPorGrupos<simd::Escalar, 1> (x + i, n - i, coef, p, centro, y + 2 * i);
}

// y[i] = the pairs over the even samples at i + centro * impares[i].
template <typename V, int U>
FERVOX_EN_LINEA int bajarPorGrupos (const float* e, const float* o, int n, const float* coef, int p, float centro,
                                    float* y) noexcept
{
    int i = 0;
    for (; i + U * V::ancho <= n; i += U * V::ancho)
    {
        V suma[static_cast<unsigned> (U)];
        pares<V, U> (e + i, coef, p, suma);
        for (int u = 0; u < U; ++u)
        {
            const int k = i + u * V::ancho;
            (suma[u] + V::todos (centro) * V::cargar (o + k)).guardar (y + k);
        }
    }
    return i;
}

template <typename V>
void bajar (const float* e, const float* o, int n, const float* coef, int p, float centro, float* y) noexcept
{
    int i = bajarPorGrupos<V, 4> (e, o, n, coef, p, centro, y);
    i += bajarPorGrupos<V, 1> (e + i, o + i, n - i, coef, p, centro, y + i);
    bajarPorGrupos<simd::Escalar, 1> (e + i, o + i, n - i, coef, p, centro, y + i);
}

// pares[k] = x[2k], impares[k] = x[2k + 1], for k in [0, n).
template <typename V>
void separar (const float* x, int n, float* paresSalida, float* imparesSalida) noexcept
{
    int k = 0;
    for (; k + V::ancho <= n; k += V::ancho)
    {
        V a, b;
        V::separar (x + 2 * k, a, b);
        a.guardar (paresSalida + k);
        b.guardar (imparesSalida + k);
    }
    for (; k < n; ++k)
    {
        paresSalida[k] = x[2 * k];
        imparesSalida[k] = x[2 * k + 1];
    }
}
} // namespace fervox::mediabanda
