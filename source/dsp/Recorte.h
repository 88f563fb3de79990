#pragma once

// The ceiling's two passes, written once for any vector type of Simd.h:
// what of the output lies beyond full scale at the top rate, and the output
// with that taken away. Each also keeps the largest magnitude it met, so the
// ceiling knows whether it has anything to do without reading again.

#include "Simd.h"
#include "Terminacion.h"

namespace fervox::recorte
{
// The largest of paso (T {}, i) over [0, n): vectors while they last, then
// single floats for the tail, the vector's lanes reduced as the meters' are.
template <typename V, typename Paso>
FERVOX_EN_LINEA float mayorDe (int n, Paso&& paso) noexcept
{
    V mayores = V::todos (0.0f);
    int i = 0;
    for (; i + V::ancho <= n; i += V::ancho)
        mayores = V::maximo (mayores, paso (V {}, i));
    float resto = terminacion::mayor (mayores);
    for (; i < n; ++i)
        resto = simd::Escalar::maximo (simd::Escalar { resto }, paso (simd::Escalar {}, i)).v;
    return resto;
}

// e[m] = v - clamp (v, -1, 1) with v = g[m] x[m] (+ h[m] d[m] when d is not
// null), for m in [0, n). Returns the largest |e|.
template <typename V>
float exceso (const float* x, const float* g, const float* d, const float* h, int n, float* e) noexcept
{
    return mayorDe<V> (n,
                       [=] (auto tipo, int m)
                       {
                           using T = decltype (tipo);
                           T v = T::cargar (g + m) * T::cargar (x + m);
                           if (d != nullptr)
                               v = v + T::cargar (h + m) * T::cargar (d + m);
                           const T fuera = v - T::minimo (T::maximo (v, T::todos (-1.0f)), T::todos (1.0f));
                           fuera.guardar (e + m);
                           return T::abs (fuera);
                       });
}

// The largest |x[i]| for i in [0, n).
template <typename V>
float mayor (const float* x, int n) noexcept
{
    return mayorDe<V> (n,
                       [=] (auto tipo, int i)
                       {
                           using T = decltype (tipo);
                           return T::abs (T::cargar (x + i));
                       });
}

// x[i] -= e[i] (when e is not null), for i in [0, n). Returns the largest |x| left.
template <typename V>
float quitar (float* x, const float* e, int n) noexcept
{
    if (e == nullptr)
        return mayor<V> (x, n);
    return mayorDe<V> (n,
                       [=] (auto tipo, int i)
                       {
                           using T = decltype (tipo);
                           const T v = T::cargar (x + i) - T::cargar (e + i);
                           v.guardar (x + i);
                           return T::abs (v);
                       });
}
} // namespace fervox::recorte
