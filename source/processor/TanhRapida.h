#pragma once

// Single-precision tanh for any vector type of Simd.h, within 2e-7 of
// std::tanh over the whole float range, and the character curve's two
// segments built on it for the saturation loop. CurvaCaracter.h stays the
// reference: these compute its formulas, in its order, with this tanh.

#include "Simd.h"

namespace fervox::tanhrapida
{
// tanh |x| from E = exp (2 |x|): (E - 1) / (E + 1) up to |x| = 0.55, where
// E - 1 is exact, and 1 - 2 / (E + 1) beyond, where the quotient is small and
// its rounding hardly counts; one division serves both. Then the sign of x.
// Beyond |x| = 9 tanh is 1 to single precision, so the argument is limited
// there (which also keeps exp far from overflow). exp splits into 2^n (built
// in the exponent bits) times e^r with |r| <= ln 2 / 2, where a degree-7
// Taylor polynomial is accurate to 6e-9.
template <typename V>
FERVOX_EN_LINEA V tanh (V x) noexcept
{
    const V a = V::minimo (V::abs (x), V::uno (9.0f));
    const V y = a + a;

    const V n = V::redondear (y * V::uno (1.44269504f));
    // ln 2 in two parts: the first times any n in [0, 26] is exact.
    V r = V::fusionada (n, V::uno (-0.693359375f), y);
    r = V::fusionada (n, V::uno (2.12194440e-4f), r);

    V p = V::uno (1.0f / 5040.0f);
    p = V::fusionada (p, r, V::uno (1.0f / 720.0f));
    p = V::fusionada (p, r, V::uno (1.0f / 120.0f));
    p = V::fusionada (p, r, V::uno (1.0f / 24.0f));
    p = V::fusionada (p, r, V::uno (1.0f / 6.0f));
    p = V::fusionada (p, r, V::uno (0.5f));
    p = V::fusionada (p, r, V::uno (1.0f));
    p = V::fusionada (p, r, V::uno (1.0f));
    const V e = p * V::potenciaDeDos (n);

    const V limite = V::uno (0.55f);
    const V q = V::siMenor (a, limite, e - V::uno (1.0f), V::uno (2.0f)) / (e + V::uno (1.0f));
    const V t = V::siMenor (a, limite, q, V::uno (1.0f) - q);
    return V::conSigno (t, x);
}

// The warm shape lowers the biased tanh by tanh (0.25). The reference writes
// that as a literal equal to the library's tanh (0.25f); here it is this
// tanh's own value (the same or one unit in the last place away), so that
// silence stays exactly silence.
template <typename V>
FERVOX_EN_LINEA V desplazamientoCalido() noexcept
{
    return tanh (V::uno (0.25f));
}

// The first segment, caracter <= 50: soft blended into warm, with t = 2c.
template <typename V>
FERVOX_EN_LINEA V tramoSuaveCalido (V x, V t, V desplazamiento) noexcept
{
    const V suave = tanh (x);
    const V calida = tanh (x + V::uno (0.25f)) - desplazamiento;
    return (V::uno (1.0f) - t) * suave + t * calida;
}

// The second segment, caracter > 50: warm blended into the clip.
template <typename V>
FERVOX_EN_LINEA V tramoCalidoClip (V x, V t, V desplazamiento) noexcept
{
    const V calida = tanh (x + V::uno (0.25f)) - desplazamiento;
    const V clip = V::minimo (V::maximo (x, V::uno (-1.0f)), V::uno (1.0f));
    return (V::uno (2.0f) - t) * calida + (t - V::uno (1.0f)) * clip;
}

// s[m] = segment (s[m] * g[m], t[m]) for m in [0, n); one segment for the run.
// The tail goes through the same vector code, so a sample's result does not
// depend on where a block happens to end.
template <typename V, bool suaveCalido>
void saturar (float* s, const float* g, const float* t, int n) noexcept
{
    const V desplazamiento = desplazamientoCalido<V>();
    const auto uno = [desplazamiento] (V x, V tt) {
        if constexpr (suaveCalido)
            return tramoSuaveCalido (x, tt, desplazamiento);
        else
            return tramoCalidoClip (x, tt, desplazamiento);
    };
    int m = 0;
    for (; m + V::ancho <= n; m += V::ancho)
        uno (V::cargar (s + m) * V::cargar (g + m), V::cargar (t + m)).guardar (s + m);
    if (m < n)
    {
        float cola[3][V::ancho] = {};
        const int resto = n - m;
        for (int k = 0; k < resto; ++k)
        {
            cola[0][k] = s[m + k];
            cola[1][k] = g[m + k];
            cola[2][k] = t[m + k];
        }
        uno (V::cargar (cola[0]) * V::cargar (cola[1]), V::cargar (cola[2])).guardar (cola[0]);
        for (int k = 0; k < resto; ++k)
            s[m + k] = cola[0][k];
    }
}
} // namespace fervox::tanhrapida
