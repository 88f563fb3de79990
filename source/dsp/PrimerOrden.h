#pragma once

// y[i] = c y[i - 1] + u[i], the recursion behind the DC blocker and the
// compensation's level and gain followers, a vector of outputs at a time for any vector type of
// Simd.h. Sample by sample, every output waits a whole multiply-add for the
// one before. Over a vector of W outputs,
//     y[i + k] = sum over j <= k of c^(k - j) u[i + j]  +  c^(k + 1) y[i - 1],
// and the sums are a prefix scan inside the vector: log2 W steps of
//     s[k] += c^m s[k - m],   m = 1, 2, 4, ...,
// each a shuffle and a multiply-add, with at most log2 W roundings per lane.
// The last output, which the next vector needs, is c^W y[i - 1] plus the last
// sum, so the only chain left between vectors is one multiply and one add.
// That chain is the filter's memory: kept in float, its rounding would walk
// for as long as the pole remembers (thousands of samples for the DC
// blocker), so it is kept in double, and every output rounds it only once.

#include "Simd.h"

#include <cmath>

namespace fervox::primerorden
{
inline constexpr int anchoMaximo = 16;
inline constexpr int pasosMaximos = 4; // log2 anchoMaximo

// Powers of c for vectors of up to sixteen lanes: escalon[p][k] = c^(2^p) for
// k >= 2^p and 0 below, where the shuffled lane has no sample behind it;
// potencia[k] = c^(k + 1). A narrower vector reads the first lanes of each,
// so one table serves every instruction set.
struct Tabla
{
    float escalon[pasosMaximos][anchoMaximo] {};
    float potencia[anchoMaximo] {};
    double potenciaExacta[anchoMaximo] {}; // c^(k + 1) in double, for the memory
    float coeficiente = 0.0f;

    static Tabla para (double c) noexcept
    {
        Tabla t;
        t.coeficiente = (float) c;
        double p = 1.0;
        for (int k = 0; k < anchoMaximo; ++k)
        {
            p *= c;
            t.potencia[k] = (float) p;
            t.potenciaExacta[k] = p;
        }
        double salto = c; // c^(2^paso)
        for (int paso = 0; paso < pasosMaximos; ++paso, salto *= salto)
            for (int k = 1 << paso; k < anchoMaximo; ++k)
                t.escalon[paso][k] = (float) salto;
        return t;
    }
};

// y[i] = c y[i - 1] + u[i] for i in [0, n), with y[-1] = estado; estado
// becomes y[n - 1]. The inputs come from entrada (i, tipo), called in order:
// a vector of them (tipo a V) starting at i, then one float (simd::Escalar)
// at a time for the tail, so an input can be worked out as it is read. Each
// output goes to salida (i, y) as it is made, in the same steps. salida is
// taken and given back by value, so whatever it accumulates can live in
// registers.
template <typename V, typename Entrada, typename Salida>
FERVOX_EN_LINEA Salida recorrerDesde (Entrada entrada, int n, const Tabla& t, double& estado, Salida salida) noexcept
{
    constexpr int w = V::ancho;
    // The table in registers: read through the reference, every store the
    // output makes could alias it and the compiler would load it again.
    V escalon[pasosMaximos];
    for (int paso = 0; (1 << paso) < w; ++paso)
        escalon[paso] = V::cargar (t.escalon[paso]);
    const V potencia = V::cargar (t.potencia);
    const double potenciaW = t.potenciaExacta[w - 1];

    double memoria = estado;
    int i = 0;
    for (; i + w <= n; i += w)
    {
        V sumas = entrada (i, V {});
        // A shuffled lane with no sample behind it meets a 0 in escalon; the
        // samples are finite, so the product is 0.
        for (int paso = 0; (1 << paso) < w; ++paso)
            sumas = V::fusionada (V::atras (sumas, 1 << paso), escalon[paso], sumas);
        salida (i, V::fusionada (V::todos ((float) memoria), potencia, sumas));
        if constexpr (V::conFma)
            memoria = std::fma (memoria, potenciaW, (double) V::ultimo (sumas));
        else
            memoria = memoria * potenciaW + (double) V::ultimo (sumas);
    }
    // The tail one sample at a time, the memory still in double: a host that
    // sends blocks of a few samples gets the numbers of one that sends many.
    const double c = t.potenciaExacta[0];
    for (; i < n; ++i)
    {
        memoria = c * memoria + (double) entrada (i, simd::Escalar {}).v;
        salida (i, simd::Escalar { (float) memoria });
    }
    estado = memoria;
    return salida;
}

// The recursion over inputs in memory; salida must not write into u.
template <typename V, typename Salida>
FERVOX_EN_LINEA Salida recorrerCon (const float* u, int n, const Tabla& t, double& estado, Salida salida) noexcept
{
    return recorrerDesde<V> ([u] (int i, auto tipo) { return decltype (tipo)::cargar (u + i); }, n, t, estado, salida);
}

// The recursion alone, into y (which must not overlap u).
template <typename V>
void recorrer (const float* u, float* y, int n, const Tabla& t, double& estado) noexcept
{
    recorrerCon<V> (u, n, t, estado, [y] (int i, auto v) { v.guardar (y + i); });
}
} // namespace fervox::primerorden
