/*
 * Finishes each channel's slice from gain rows that the channels share. llenarFilas runs once per
 * slice, not per channel, because it moves the ramps and the compensation on by n samples.
 * gananciasTecho and terminar come after it, since they read the rows and also filaFija, where an
 * exact 1 selects the shorter paths. Between slices each channel keeps its own DC blocker memory.
 */
#include "EtapaFinal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fervox
{
namespace
{
// NaN compares unequal to everything, so a row marked with it is rewritten once its ramp is still,
// and never passes a test for exactly 1.
constexpr float sinFijar = std::numeric_limits<float>::quiet_NaN();
}

void EtapaFinal::preparar (double frecuencia, int canales, int muestras, double segundosRampa)
{
    largo = std::max (1, muestras);
    valores.assign ((size_t) filas * (size_t) largo, 0.0f);
    // The rows were just zeroed, so no earlier fixed value may stand, or a still row would be left
    // at zero.
    std::fill (std::begin (filaFija), std::end (filaFija), sinFijar);
    rampaMezcla.reset (frecuencia, segundosRampa);
    rampaSalida.reset (frecuencia, segundosRampa);

    constexpr double pi = 3.141592653589793;
    // The recursion's coefficient: 8 Hz at 48000 Hz gives exp(-0.001047), about 0.99895.
    tablaDc = primerorden::Tabla::para ((float) std::exp (-2.0 * pi * corteDc / frecuencia));
    memorias.assign ((size_t) std::max (0, canales), terminacion::MemoriaDc {});
}

void EtapaFinal::fijarObjetivos (float humedad, float salida) noexcept
{
    rampaMezcla.setTargetValue (humedad);
    rampaSalida.setTargetValue (salida);
}

void EtapaFinal::llenarFilas (const nucleos::Funciones& k, Compensacion& compensacion, bool compensar, int n) noexcept
{
    llenarFila (k, rampaMezcla, filaMezcla, n);
    llenarFila (k, rampaSalida, filaSalida, n);
    llenarFilaCompensacion (k, compensacion, compensar, n);
}

void EtapaFinal::llenarFila (const nucleos::Funciones& k, Rampa& rampa, Fila f, int n) noexcept
{
    if (rampa.isSmoothing())
    {
        rampa.llenar (fila (f), n, k.escalones);
        // Only n samples were written, and they may differ, so the row can't count as constant
        // even if the ramp has just arrived.
        filaFija[f] = sinFijar;
    }
    else if (const float valor = rampa.getTargetValue(); valor != filaFija[f])
    {
        // Filled to `largo` rather than n: after a slice of 64, one of 512 may follow with the
        // same value and no rewrite.
        std::fill (fila (f), fila (f) + largo, valor);
        filaFija[f] = valor;
    }
}

void EtapaFinal::llenarFilaCompensacion (const nucleos::Funciones& k, Compensacion& compensacion, bool compensar,
                                         int n) noexcept
{
    // Like a still ramp's, the row of a gain at rest on 1 is written once.
    if (compensar || !compensacion.enReposo())
    {
        // Also runs while switched off until the gain settles on 1, so the ramp down is heard in
        // full.
        compensacion.seguir (k, compensar, fila (filaCompensacion), n);
        filaFija[filaCompensacion] = sinFijar;
    }
    else if (filaFija[filaCompensacion] != 1.0f)
    {
        std::fill (fila (filaCompensacion), fila (filaCompensacion) + largo, 1.0f);
        filaFija[filaCompensacion] = 1.0f;
    }
}

EtapaFinal::GananciasTecho EtapaFinal::gananciasTecho (int n) noexcept
{
    // Held fully wet at unity output, the gain is the compensation's row itself.
    const bool conSeco = filaFija[filaMezcla] != 1.0f;
    const float *w = fila (filaMezcla), *c = fila (filaCompensacion), *g = fila (filaSalida);
    // The result points into this object's rows, so it holds only until they are next filled.
    if (!conSeco && filaFija[filaSalida] == 1.0f)
        return { c, nullptr };
    float* humedo = fila (filaHumedoTecho);
    float* seco = fila (filaSecoTecho);
    for (int i = 0; i < n; ++i)
        humedo[i] = g[i] * (w[i] * c[i]);
    if (!conSeco)
        return { humedo, nullptr };
    for (int i = 0; i < n; ++i)
        seco[i] = g[i] * (1.0f - w[i]);
    // With a wet share of 0.25, compensation of 2 and output gain of 0.5, the wet gain is 0.5 *
    // (0.25 * 2) = 0.25 and the dry one 0.5 * 0.75 = 0.375.
    return { humedo, seco };
}

float EtapaFinal::terminar (const nucleos::Funciones& k, int canal, float* humedo, const float* seco, int n,
                            const float* caida) noexcept
{
    // A mix held fully wet and a unity output gain, the defaults, skip their
    // terms: the kernel's short paths give the same numbers.
    using terminacion::Mezcla, terminacion::Salida;
    terminacion::Entradas entradas;
    entradas.humedo = humedo;
    entradas.n = n;
    entradas.mezcla = filaFija[filaMezcla] == 1.0f ? Mezcla::todoHumeda : Mezcla::paralela;
    entradas.seco = seco;
    entradas.humedad = fila (filaMezcla);
    entradas.compensacion = fila (filaCompensacion);
    entradas.salida = filaFija[filaSalida] == 1.0f ? Salida::unidad : Salida::conGanancia;
    entradas.ganancia = fila (filaSalida);
    entradas.techo = false;
    entradas.caida = caida;
    entradas.diferencias = fila (filaDiferencias);
    entradas.dc = &tablaDc;
    // `canal` must be below the channel count given to preparar; the index isn't checked.
    entradas.memoria = &memorias[(size_t) canal];
    return k.terminar (entradas);
}
} // namespace fervox
