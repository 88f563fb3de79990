/*
 * Derives a gain row for each slice from two smoothed level rows. With compensation on, seguir
 * reads the rows and minima that medirEntrada and medirHumedo leave, so both must run first over
 * the same n samples. Switched off, it reads neither and takes the gain from the ramp. Memories,
 * target, gain and ramp carry over between slices; memoria and retomar copy just those, leaving
 * buffers and coefficients alone.
 */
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
    // For 0.010 s at 48000 Hz the exponent is -1/480 and the weight about 0.00208.
    return 1.0 - std::exp (-1.0 / (segundos * frecuencia));
}
} // namespace

void Compensacion::preparar (double frecuencia, int muestras)
{
    const double a = pesoPara (constanteNivel, frecuencia), b = pesoPara (constanteGanancia, frecuencia);
    alfaNivel = (float) a;
    tablaNivel = primerorden::Tabla::para (1.0 - a);
    tablaGanancia = primerorden::Tabla::para (1.0 - b);

    const auto n = (size_t) std::max (1, muestras);
    movimientos.assign (n, 0.0f);
    objetivos.assign (n, 0.0f);
    nivelEntrada.assign (n, 0.0f);
    nivelHumedo.assign (n, 0.0f);
    memoriaDistancia = memoriaEntrada = memoriaHumedo = 0.0;
    objetivo = gananciaActual = 1.0f;
    activaAntes = false;
    rampa.reset (frecuencia, constanteGanancia);
    rampa.setCurrentAndTargetValue (1.0f);
}

Compensacion::Memoria Compensacion::memoria() const noexcept
{
    return { memoriaDistancia, memoriaEntrada, memoriaHumedo, objetivo, gananciaActual, activaAntes, rampa };
}

void Compensacion::retomar (const Memoria& m) noexcept
{
    memoriaDistancia = m.distancia;
    memoriaEntrada = m.entrada;
    memoriaHumedo = m.humedo;
    objetivo = m.objetivo;
    gananciaActual = m.ganancia;
    activaAntes = m.activa;
    rampa = m.rampa;
}

void Compensacion::medirEntrada (const nucleos::Funciones& k, const float* x, int n) noexcept
{
    menorEntrada = k.nivel (x, nivelEntrada.data(), n, alfaNivel, tablaNivel, memoriaEntrada);
}

void Compensacion::medirHumedo (const nucleos::Funciones& k, const float* x, int n) noexcept
{
    menorHumedo = k.nivel (x, nivelHumedo.data(), n, alfaNivel, tablaNivel, memoriaHumedo);
}

void Compensacion::seguir (const nucleos::Funciones& k, bool activa, float* ganancias, int n) noexcept
{
    // An empty slice has no last gain to read at the end, so the state stays as it was.
    if (n <= 0)
        return;

    if (!activa)
    {
        // Switched off, the target is 1: switched on again in silence, the
        // gain starts from where an instance that never compensated would.
        objetivo = 1.0f;
        if (activaAntes)
        {
            // The ramp restarts from the gain last heard, once per switch-off; doing so on every
            // slice would keep it from arriving.
            rampa.setCurrentAndTargetValue (gananciaActual);
            rampa.setTargetValue (1.0f);
            activaAntes = false;
        }
        rampa.llenar (ganancias, n, k.escalones);
        gananciaActual = rampa.getCurrentValue();
        return;
    }
    // Distance plus target must equal the gain last heard, or switching on would click: caught at
    // 0.8 on the way to 1, the distance starts at -0.2.
    if (!activaAntes)
        memoriaDistancia = (double) gananciaActual - (double) objetivo;
    activaAntes = true;

    const float* e = nivelEntrada.data();
    const float* h = nivelHumedo.data();
    if (menorEntrada > silencio && menorHumedo > silencio)
    {
        k.seguirObjetivo (e, h, ganancias, n, minima, maxima, tablaGanancia, memoriaDistancia, objetivo);
    }
    else
    {
        // The same follower, with the target holding where a level is silent
        // (see terminacion::seguirObjetivo).
        float* t = objetivos.data();
        float* u = movimientos.data();
        const float c = tablaGanancia.coeficiente;
        for (int i = 0; i < n; ++i)
        {
            const float anterior = objetivo;
            if (e[i] > silencio && h[i] > silencio)
                objetivo = std::clamp (std::sqrt (e[i] / h[i]), minima, maxima);
            t[i] = objetivo;
            // Moving the target shifts the distance by the opposite amount, so the gain itself
            // doesn't jump. With c = 0.9 and gain and target at 1, a new target of 2 gives u =
            // -0.9 and a gain of 2 - 0.9 = 1.1.
            u[i] = c * (anterior - objetivo);
        }
        k.primerOrden (u, ganancias, n, tablaGanancia, memoriaDistancia);
        for (int i = 0; i < n; ++i)
            ganancias[i] += t[i];
    }
    gananciaActual = ganancias[n - 1];
}
} // namespace fervox
