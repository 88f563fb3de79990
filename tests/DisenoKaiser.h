#pragma once

// The short half-band stages' design: a Kaiser-windowed sinc of N = 4k + 3
// taps, every other tap beside the centre zero, the centre 1/2 and the rest
// scaled to sum to 1/2, so that both phases of the filter pass DC at unity
// and an up-sampled constant stays constant. Computed in double with the
// window's Bessel function as its power series, then rounded to float.

#include <cmath>
#include <vector>

namespace prueba
{
// I0 (x), the modified Bessel function of the first kind, to double precision.
inline double besselI0 (double x)
{
    double suma = 1.0, termino = 1.0;
    for (int k = 1; k < 200 && termino > 1e-20 * suma; ++k)
    {
        termino *= (x / (2.0 * k)) * (x / (2.0 * k));
        suma += termino;
    }
    return suma;
}

inline std::vector<float> mediaBandaKaiser (int numero, double beta)
{
    constexpr double pi = 3.14159265358979323846;
    const int centro = (numero - 1) / 2;
    std::vector<double> h ((size_t) numero, 0.0);
    double otros = 0.0;
    for (int i = 0; i < numero; ++i)
    {
        const int d = i - centro;
        if (d == 0 || d % 2 == 0)
            continue;
        const double r = (double) d / centro;
        const double ventana = besselI0 (beta * std::sqrt (1.0 - r * r)) / besselI0 (beta);
        h[(size_t) i] = std::sin (pi * d / 2.0) / (pi * d) * ventana;
        otros += h[(size_t) i];
    }
    std::vector<float> taps ((size_t) numero, 0.0f);
    for (int i = 0; i < numero; ++i)
        taps[(size_t) i] = i == centro ? 0.5f : (float) (h[(size_t) i] * 0.5 / otros);
    return taps;
}
} // namespace prueba
