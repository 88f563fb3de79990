#pragma once

#include "Nucleos.h"
#include "Rampa.h"

#include <vector>

namespace fervox
{
// The automatic loudness compensation: it brings the processed signal's level
// on the first channel to the clean input's. Both levels are mean squares
// smoothed sample by sample with a 10 ms time constant, their ratio (as an
// amplitude, limited to 0.05 ... 4) is the gain's target at every sample,
// and the gain follows it with a 50 ms time constant. While either level is
// silent the target holds; switched off, the target is 1 and the gain ramps
// linearly to 1 in 50 ms. Nothing depends on where a host's blocks begin or end: the gain at
// any sample is a function of the audio up to it.
class Compensacion
{
public:
    static constexpr double constanteNivel = 0.010;    // seconds
    static constexpr double constanteGanancia = 0.050; // seconds
    static constexpr float silencio = 1.0e-10f;        // mean square of an RMS of 1e-5
    static constexpr float minima = 0.05f;             // about -26 dB
    static constexpr float maxima = 4.0f;              // about +12 dB

    // Sizes everything for slices of up to `muestras`; the gain starts at 1.
    void preparar (double frecuencia, int muestras);

    // The levels of one slice: the clean input, then the processed signal.
    void medirEntrada (const nucleos::Funciones& k, const float* x, int n) noexcept;
    void medirHumedo (const nucleos::Funciones& k, const float* x, int n) noexcept;

    // The gain at each of the slice's samples, into `ganancias`.
    void seguir (const nucleos::Funciones& k, bool activa, float* ganancias, int n) noexcept;

    float ganancia() const noexcept { return gananciaActual; }

    // All that the gain and its two levels carry from one sample to the next:
    // another run at the same rate can take it up and go on from there.
    struct Memoria
    {
        double distancia, entrada, humedo;
        float objetivo, ganancia;
        bool activa;
        Rampa rampa;
    };
    Memoria memoria() const noexcept;
    void retomar (const Memoria& m) noexcept;

    // Whether the gain is switched off and has settled on 1, so that a row
    // of it holds 1 throughout.
    bool enReposo() const noexcept { return !activaAntes && !rampa.isSmoothing(); }

private:
    float alfaNivel = 0.0f;
    primerorden::Tabla tablaNivel, tablaGanancia;
    std::vector<float> nivelEntrada, nivelHumedo;
    std::vector<float> objetivos, movimientos;     // the follower's targets and their moves, where it holds
    float menorEntrada = 0.0f, menorHumedo = 0.0f; // the slice's lowest levels
    // The gain's distance from its target, which is the recursion's memory:
    // it stays exactly 0 while the target holds still on the gain.
    double memoriaDistancia = 0.0, memoriaEntrada = 0.0, memoriaHumedo = 0.0;
    float objetivo = 1.0f, gananciaActual = 1.0f;
    bool activaAntes = false;
    Rampa rampa; // towards 1 while switched off
};
} // namespace fervox
