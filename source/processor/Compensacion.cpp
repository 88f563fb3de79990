#include "Compensacion.h"

#include <algorithm>
#include <cmath>

namespace fervox
{
namespace
{
// The weight of each new sample in a one-pole smoother with time constant
// `segundos`: y[i] = (1 - peso) y[i - 1] + peso x[i].
double pesoPara (double segundos, double frecuencia)
{
    return 1.0 - std::exp (-1.0 / (segundos * frecuencia));
}
} // namespace

void Compensacion::preparar (double frecuencia, int muestras)
{
    const double a = pesoPara (constanteNivel, frecuencia), b = pesoPara (constanteGanancia, frecuencia);
    alfaNivel = (float) a;
    betaGanancia = (float) b;
    tablaNivel = primerorden::Tabla::para (1.0 - a);
    tablaGanancia = primerorden::Tabla::para (1.0 - b);

    const auto n = (size_t) std::max (1, muestras);
    pesos.assign (n, 0.0f);
    objetivos.assign (n, 0.0f);
    nivelEntrada.assign (n, 0.0f);
    nivelHumedo.assign (n, 0.0f);
    memoriaDistancia = memoriaEntrada = memoriaHumedo = 0.0;
    objetivo = gananciaActual = 1.0f;
    activaAntes = false;
    rampa.reset (frecuencia, constanteGanancia);
    rampa.setCurrentAndTargetValue (1.0f);
}

void Compensacion::medirEntrada (const nucleos::Funciones& k, const float* x, int n) noexcept
{
    k.cuadrados (x, pesos.data(), n, alfaNivel);
    k.primerOrden (pesos.data(), nivelEntrada.data(), n, tablaNivel, memoriaEntrada);
}

void Compensacion::medirHumedo (const nucleos::Funciones& k, const float* x, int n) noexcept
{
    k.cuadrados (x, pesos.data(), n, alfaNivel);
    k.primerOrden (pesos.data(), nivelHumedo.data(), n, tablaNivel, memoriaHumedo);
}

void Compensacion::seguir (const nucleos::Funciones& k, bool activa, float* ganancias, int n) noexcept
{
    if (n <= 0)
        return;

    if (!activa)
    {
        if (activaAntes)
        {
            rampa.setCurrentAndTargetValue (gananciaActual);
            rampa.setTargetValue (1.0f);
            activaAntes = false;
        }
        rampa.llenar (ganancias, n, k.escalones);
        gananciaActual = rampa.getCurrentValue();
        return;
    }
    if (!activaAntes)
        memoriaDistancia = (double) gananciaActual - (double) objetivo;
    activaAntes = true;

    // The targets, holding through silence.
    const float anterior = objetivo;
    const float* e = nivelEntrada.data();
    const float* h = nivelHumedo.data();
    float* t = objetivos.data();
    if (!k.objetivos (e, h, t, n, silencio, minima, maxima))
        for (int i = 0; i < n; ++i)
        {
            if (e[i] > silencio && h[i] > silencio)
                objetivo = std::clamp (std::sqrt (e[i] / h[i]), minima, maxima);
            t[i] = objetivo;
        }

    // g = t + d, where the distance d decays by c = 1 - beta each sample and
    // takes every move of the target: d[i] = c (d[i - 1] + t[i - 1] - t[i]).
    // That is g[i] = c g[i - 1] + beta t[i], the one-pole follower, written so
    // that a target that holds still gives the gain exactly.
    const float c = 1.0f - betaGanancia;
    float* u = pesos.data();
    u[0] = c * (anterior - t[0]);
    for (int i = 1; i < n; ++i)
        u[i] = c * (t[i - 1] - t[i]);
    k.primerOrden (u, ganancias, n, tablaGanancia, memoriaDistancia);
    for (int i = 0; i < n; ++i)
        ganancias[i] += t[i];
    objetivo = t[n - 1];
    gananciaActual = ganancias[n - 1];
}
} // namespace fervox
