#pragma once

// Single-precision tanh for any vector type of Simd.h, within 2e-7 of
// std::tanh over the whole float range, and the character curve's two
// segments built on it for the saturation loop. CurvaCaracter.h stays the
// reference; these compute the same curve, each segment with one division.

#include "CurvaCaracter.h"
#include "Simd.h"

namespace fervox::tanhrapida
{
// tanh x as a fraction N / D with N = e^(2x) - 1 and D = N + 2. For x > 0
// the two share the rounding of e^(2x) - 1, which the quotient nearly cancels;
// for x < 0 both lie within 1 of 0 and 2. Checked over every float, tanh comes
// out within 1.8e-7 of std::tanh. Beyond |x| = 9 tanh is +-1 to single
// precision, so the argument is limited there, which also keeps the
// exponential far from overflow. 0 stays exactly 0.
template <typename V>
struct Cociente
{
    V numerador, denominador; // denominador > 1
};

template <typename V>
FERVOX_EN_LINEA Cociente<V> fraccion (V x) noexcept
{
    const V a = V::minimo (V::maximo (x, V::todos (-9.0f)), V::todos (9.0f));

    // e^(2a) = 2^n e^(2h) with n = round (2a / ln 2) in [-26, 26] and
    // |h| <= ln 2 / 4. The sum with 1.5 * 2^23 + 127 rounds 2a / ln 2 to a
    // whole number and leaves n + 127 in its low bits, from which 2^n is built
    // directly. One product with ln 2 / 2 leaves h off by up to 26 times its
    // rounding, 4e-7, only where tanh is so close to +-1 that it no longer
    // shows.
    constexpr float magia = 12582912.0f + 127.0f;
    const V redondeo = V::fusionada (a, V::todos (2.88539008f), V::todos (magia));
    const V n = redondeo - V::todos (magia);
    const V h = V::fusionada (n, V::todos (-0.346573591f), a);
    const V dosN = V::alExponente (redondeo);

    // e^(2h) - 1 = h q(h), q of degree 5 fitted for the least relative error
    // on |h| <= ln 2 / 4 (within 1.1e-8), never formed as e^(2h) - 1, which
    // keeps small arguments accurate.
    V q = V::todos (0.0888887283554f);
    q = V::fusionada (q, h, V::todos (0.267813007881f));
    q = V::fusionada (q, h, V::todos (0.666674218517f));
    q = V::fusionada (q, h, V::todos (1.33332043441f));
    q = V::fusionada (q, h, V::todos (1.99999992442f));
    q = V::fusionada (q, h, V::todos (2.00000002141f));

    // e^(2a) - 1 = 2^n (e^(2h) - 1) + (2^n - 1), where 2^n - 1 is exact.
    const V em1 = V::fusionada (dosN, q * h, dosN - V::todos (1.0f));
    return { em1, em1 + V::todos (2.0f) };
}

template <typename V>
FERVOX_EN_LINEA V tanh (V x) noexcept
{
    const auto f = fraccion (x);
    return f.numerador / f.denominador;
}

// The warm shape is tanh (x + b) - tanh (b) with b = sesgoCalido. By the addition
// rule, with T = tanh x = N / D and s = tanh b,
//     tanh (x + b) - s = (T + s) / (1 + s T) - s = T (1 - s^2) / (1 + s T)
//                      = N (1 - s^2) / (D + s N),
// which needs no second tanh, is exactly 0 at x = 0 (silence stays silence,
// with no DC from the offset) and reaches 1 - s and -(1 + s) at the ends.
inline constexpr float tanhSesgo = desplazamientoCalido; // tanh (b), as the plain curve has it
inline constexpr float escalaCalida = 1.0f - tanhSesgo * tanhSesgo;

// Each segment is a blend of two shapes with weights that depend on t = 2c
// only, computed the same way for a held value and for a ramp.

// The first segment, caracter <= 50: soft blended into warm.
//     (1 - t) N / D + t k N / E,   E = D + s N,   k = 1 - s^2
//   = N ((1 - t) E + t k D) / (D E),   with a = 1 - t, b = t k
struct SuaveCalido
{
    template <typename V>
    struct Pesos
    {
        V a, b;
    };

    template <typename V>
    static FERVOX_EN_LINEA Pesos<V> pesos (V t) noexcept
    {
        return { V::todos (1.0f) - t, t * V::todos (escalaCalida) };
    }

    template <typename V>
    static FERVOX_EN_LINEA V curva (V x, Pesos<V> p) noexcept
    {
        const auto f = fraccion (x);
        const V e = V::fusionada (V::todos (tanhSesgo), f.numerador, f.denominador);
        const V mezcla = V::fusionada (p.a, e, p.b * f.denominador);
        return (f.numerador * mezcla) / (f.denominador * e);
    }
};

// The second segment, caracter > 50: warm blended into the clip.
//     (2 - t) k N / E + (t - 1) clip (x),   E = D + s N = (1 + s) N + 2.
// The warm weight a = (2 - t) k goes into the denominator, E / a =
// ((1 + s) / a) N + 2 / a, one multiply-add, so the warm shape costs no more
// than a tanh. At caracter 100 a is 0; it is kept above `pesoMinimo`, where
// the warm term is below 1e-20 of the clip (and exactly 0 for silence).
struct CalidoClip
{
    static constexpr float pesoMinimo = 1.0e-20f;

    template <typename V>
    struct Pesos
    {
        V a, b, c;
    };

    template <typename V>
    static FERVOX_EN_LINEA Pesos<V> pesos (V t) noexcept
    {
        const V calida = V::maximo (V::todos (pesoMinimo), (V::todos (2.0f) - t) * V::todos (escalaCalida));
        return { V::todos (1.0f + tanhSesgo) / calida, V::todos (2.0f) / calida, t - V::todos (1.0f) };
    }

    template <typename V>
    static FERVOX_EN_LINEA V curva (V x, Pesos<V> p) noexcept
    {
        const V n = fraccion (x).numerador;
        const V calida = n / V::fusionada (p.a, n, p.b);
        const V clip = V::minimo (V::maximo (x, V::todos (-1.0f)), V::todos (1.0f));
        return V::fusionada (p.c, clip, calida);
    }
};

// s[m] = f (s[m]) for m in [0, n), a vector at a time. The tail of a run
// shorter than a vector goes through the same vector code, padded, so a
// sample's result does not depend on where a block happens to end.
template <typename V, typename F>
FERVOX_EN_LINEA void porVectores (float* s, int n, F f) noexcept
{
    int m = 0;
    for (; m + V::ancho <= n; m += V::ancho)
        f (V::cargar (s + m)).guardar (s + m);
    if (m < n)
    {
        float cola[V::ancho] = {};
        for (int k = 0; k < n - m; ++k)
            cola[k] = s[m + k];
        f (V::cargar (cola)).guardar (cola);
        for (int k = 0; k < n - m; ++k)
            s[m + k] = cola[k];
    }
}

// s[m] = segment (s[m] * g[m], t[m]) for m in [0, n): drive and blend
// change sample by sample (a ramp); one segment for the run. The tail is
// padded as in porVectores, with its drive and blend.
template <typename V, typename Segmento>
void saturar (float* s, const float* g, const float* t, int n) noexcept
{
    int m = 0;
    for (; m + V::ancho <= n; m += V::ancho)
        Segmento::curva (V::cargar (s + m) * V::cargar (g + m), Segmento::pesos (V::cargar (t + m))).guardar (s + m);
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
        Segmento::curva (V::cargar (cola[0]) * V::cargar (cola[1]), Segmento::pesos (V::cargar (cola[2])))
            .guardar (cola[0]);
        for (int k = 0; k < resto; ++k)
            s[m + k] = cola[0][k];
    }
}

// The same with drive and blend held for the whole run: the weights are
// worked out once, with the same arithmetic, so the result is identical.
template <typename V, typename Segmento>
void saturarFijo (float* s, int n, float g, float t) noexcept
{
    const V drive = V::todos (g);
    const auto pesos = Segmento::pesos (V::todos (t));
    porVectores<V> (s, n, [drive, pesos] (V x) { return Segmento::curva (x * drive, pesos); });
}

// x[m] = tanh (x[m]) for m in [0, n).
template <typename V>
void tanhBloque (float* x, int n) noexcept
{
    porVectores<V> (x, n, [] (V v) { return tanh (v); });
}
} // namespace fervox::tanhrapida
