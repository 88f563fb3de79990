#pragma once

#include "Compensacion.h"
#include "Nucleos.h"
#include "Rampa.h"

#include <vector>

namespace fervox
{
// The last stage but the ceiling of every channel's slice: the parallel mix of
// the processed signal (times the compensation's gain) with the delayed clean
// one, the DC blocker and the output gain (see terminacion::terminar).
// The mix and the output gain ramp towards their targets; their per-sample
// values and the compensation's gain are written once per slice into rows
// that every channel reads.
class EtapaFinal
{
public:
    static constexpr double corteDc = 8.0; // the DC blocker's corner, Hz

    // Sizes everything for `canales` channels and slices of up to `muestras`;
    // the blocker's memory is silence and the ramps keep their targets.
    void preparar (double frecuencia, int canales, int muestras, double segundosRampa);

    // The wet share of the mix (0 ... 1) and the output gain.
    void fijarObjetivos (float humedad, float salida) noexcept;

    // Whether the clean signal enters the next slice's mix.
    bool conSeco() const noexcept { return rampaMezcla.isSmoothing() || rampaMezcla.getTargetValue() != 1.0f; }

    // The slice's rows, the compensation's gain moving on by n samples.
    void llenarFilas (const nucleos::Funciones& k, Compensacion& compensacion, bool compensar, int n) noexcept;

    // What the ceiling needs of the slice's rows, per host sample: the gain
    // from the processed signal to the output (mix, compensation and output
    // gain), and from the clean one (its share of the mix and the output
    // gain); null for the clean one when the mix is held fully wet.
    struct GananciasTecho
    {
        const float* humedo;
        const float* seco;
    };
    GananciasTecho gananciasTecho (int n) noexcept;

    // Finishes one channel's slice over `humedo` from the rows, up to the
    // output gain (the ceiling comes after, see Techo); returns the output's
    // peak weighted by `caida`.
    float terminar (const nucleos::Funciones& k, int canal, float* humedo, const float* seco, int n,
                    const float* caida) noexcept;

private:
    enum Fila
    {
        filaMezcla,
        filaSalida,
        filaCompensacion,
        filaDiferencias,
        filaHumedoTecho,
        filaSecoTecho,
        filas
    };
    float* fila (Fila f) noexcept { return valores.data() + (size_t) f * (size_t) largo; }
    void llenarFila (const nucleos::Funciones& k, Rampa& rampa, Fila f, int n) noexcept;
    void llenarFilaCompensacion (const nucleos::Funciones& k, Compensacion& compensacion, bool compensar,
                                 int n) noexcept;

    std::vector<float> valores; // the rows, `largo` samples each
    int largo = 0;
    // The value a row holds over its whole length while its ramp is still, so
    // a still ramp's row is written once, not every slice; NaN while the row
    // holds steps.
    float filaFija[filas] {};
    Rampa rampaMezcla;
    Rampa rampaSalida;
    primerorden::Tabla tablaDc; // the blocker's recursion
    std::vector<terminacion::MemoriaDc> memorias;
};
} // namespace fervox
