#pragma once

// y[i] = c y[i - 1] + u[i], the recursion behind the DC blocker and the
// fractional delay, a vector of outputs at a time for any vector type of
// Simd.h. Sample by sample, every output waits a whole multiply-add for the
// one before. Unrolled over a vector of W outputs,
//     y[i + k] = sum over j <= k of c^(k - j) u[i + j]  +  c^(k + 1) y[i - 1],
// the sums are independent of each other and of the past. The last output,
// which the next vector needs, is c^W y[i - 1] plus the last sum broadcast to
// every lane, so the only chain left is one multiply-add per vector.

#include "Simd.h"

namespace fervox::primerorden
{
inline constexpr int anchoMaximo = 8;

// Powers of c for vectors of up to eight lanes: columna[j][k] = c^(k - j) for
// k >= j and 0 above the diagonal; potencia[k] = c^(k + 1). A narrower vector
// reads the first lanes of each, so one table serves every instruction set.
struct Tabla
{
    float columna[anchoMaximo][anchoMaximo] {};
    float potencia[anchoMaximo] {};
    float coeficiente = 0.0f;

    static Tabla para (double c) noexcept
    {
        Tabla t;
        t.coeficiente = (float) c;
        double p = 1.0;
        for (int k = 0; k < anchoMaximo; ++k)
        {
            // p = c^k here.
            for (int j = 0; j + k < anchoMaximo; ++j)
                t.columna[j][j + k] = (float) p;
            p *= c;
            t.potencia[k] = (float) p;
        }
        return t;
    }
};

// y[i] = c y[i - 1] + u[i] for i in [0, n), with y[-1] = estado; estado
// becomes y[n - 1]. Each output goes to salida (i, y) as it is made: a vector
// of them starting at i, then one float (simd::Escalar) at a time for the
// tail; salida must not write into u. salida is taken and given back by
// value, so whatever it accumulates can live in registers.
template <typename V, typename Salida>
FERVOX_EN_LINEA Salida recorrerCon (const float* u, int n, const Tabla& t, float& estado, Salida salida) noexcept
{
    constexpr int w = V::ancho;
    // The table in registers: read through the reference, every store the
    // output makes could alias it and the compiler would load it again.
    V columna[static_cast<unsigned> (w)];
    for (int j = 0; j < w; ++j)
        columna[j] = V::cargar (t.columna[j]);
    const V potencia = V::cargar (t.potencia), potenciaW = V::uno (t.potencia[w - 1]);

    V previo = V::uno (estado);
    int i = 0;
    for (; i + w <= n; i += w)
    {
        // Two partial sums halve the chain of multiply-adds inside a vector.
        V par = V::uno (u[i]) * columna[0];
        V impar = V::uno (0.0f);
        for (int j = 1; j < w; j += 2)
        {
            impar = V::fusionada (V::uno (u[i + j]), columna[j], impar);
            if (j + 1 < w)
                par = V::fusionada (V::uno (u[i + j + 1]), columna[j + 1], par);
        }
        const V sumas = par + impar;
        salida (i, V::fusionada (previo, potencia, sumas));
        // Lane by lane the same operation as the output's last lane.
        previo = V::fusionada (previo, potenciaW, V::difundirUltimo (sumas));
    }
    float ultimo[anchoMaximo];
    previo.guardar (ultimo);
    float e = ultimo[0];
    for (; i < n; ++i)
    {
        e = t.coeficiente * e + u[i];
        salida (i, simd::Escalar { e });
    }
    estado = e;
    return salida;
}

// The recursion alone, into y (which must not overlap u).
template <typename V>
void recorrer (const float* u, float* y, int n, const Tabla& t, float& estado) noexcept
{
    recorrerCon<V> (u, n, t, estado, [y] (int i, auto v) { v.guardar (y + i); });
}
} // namespace fervox::primerorden
