#pragma once

// The ceiling's two passes, written once for any vector type of Simd.h:
// what of the output lies beyond full scale at the top rate, and the output
// with that taken away. Each also keeps the largest magnitude it met, so the
// ceiling knows whether it has anything to do without reading again.

#include "Simd.h"

namespace fervox::recorte
{
// e[m] = v - clamp (v, -1, 1) with v = g[m] x[m] (+ h[m] d[m] when d is not
// null), for m in [0, n). Returns the largest |e|.
template <typename V>
float exceso (const float* x, const float* g, const float* d, const float* h, int n, float* e) noexcept
{
    const auto paso = [=] (auto tipo, int m)
    {
        using T = decltype (tipo);
        T v = T::cargar (g + m) * T::cargar (x + m);
        if (d != nullptr)
            v = v + T::cargar (h + m) * T::cargar (d + m);
        const T fuera = v - T::minimo (T::maximo (v, T::todos (-1.0f)), T::todos (1.0f));
        fuera.guardar (e + m);
        return T::abs (fuera);
    };
    V mayor = V::todos (0.0f);
    int m = 0;
    for (; m + V::ancho <= n; m += V::ancho)
        mayor = V::maximo (mayor, paso (V {}, m));
    float resto = 0.0f;
    for (; m < n; ++m)
        resto = simd::Escalar::maximo (simd::Escalar { resto }, paso (simd::Escalar {}, m)).v;
    float lanes[V::ancho];
    mayor.guardar (lanes);
    for (float l : lanes)
        resto = l > resto ? l : resto;
    return resto;
}

// The largest |x[i]| for i in [0, n).
template <typename V>
float mayor (const float* x, int n) noexcept
{
    V m = V::todos (0.0f);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
        m = V::maximo (m, V::abs (V::cargar (x + i)));
    float resto = 0.0f;
    for (; i < n; ++i)
        resto = simd::Escalar::maximo (simd::Escalar { resto }, simd::Escalar::abs (simd::Escalar { x[i] })).v;
    float lanes[V::ancho];
    m.guardar (lanes);
    for (float l : lanes)
        resto = l > resto ? l : resto;
    return resto;
}

// x[i] -= e[i] (when e is not null), for i in [0, n). Returns the largest |x| left.
template <typename V>
float quitar (float* x, const float* e, int n) noexcept
{
    if (e == nullptr)
        return mayor<V> (x, n);
    const auto paso = [=] (auto tipo, int i)
    {
        using T = decltype (tipo);
        T v = T::cargar (x + i);
        if (e != nullptr)
        {
            v = v - T::cargar (e + i);
            v.guardar (x + i);
        }
        return T::abs (v);
    };
    V mayor = V::todos (0.0f);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
        mayor = V::maximo (mayor, paso (V {}, i));
    float resto = 0.0f;
    for (; i < n; ++i)
        resto = simd::Escalar::maximo (simd::Escalar { resto }, paso (simd::Escalar {}, i)).v;
    float lanes[V::ancho];
    mayor.guardar (lanes);
    for (float l : lanes)
        resto = l > resto ? l : resto;
    return resto;
}
} // namespace fervox::recorte
