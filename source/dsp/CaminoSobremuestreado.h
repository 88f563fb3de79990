#pragma once

#include "Nucleos.h"
#include "Rampa.h"
#include "Saturacion.h"
#include "Sobremuestreador.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace fervox
{
// The processed path at any oversampling factor: up, the character curve, and
// down again, at 4, 8, 16 or 32 times the host rate. Every factor is built
// when the path is prepared and has the same whole latency, so a change of
// factor moves nothing in time: the path asked for starts running beside the
// one heard, and once its filters hold only what came in since it started
// (twice the latency and one), the two are cross-faded over a ramp's length.
// Nothing is allocated while the factor changes.
class CaminoSobremuestreado
{
public:
    static constexpr std::array<int, 4> factores { 4, 8, 16, 32 };

    // Builds every factor for `canales` channels and slices of up to
    // `muestras` host samples; `factor` is heard from the start, with nothing
    // to fade. The drive and character ramps and the fade take `segundosRampa`.
    void preparar (double frecuencia, int canales, int muestras, double segundosRampa, int factor,
                   const nucleos::Funciones& k);
    bool preparado() const noexcept { return caminos[0] != nullptr; }

    void fijarObjetivos (float drive, float caracter) noexcept { saturacion.fijarObjetivos (drive, caracter); }

    // The factor to move to (4, 8, 16 or 32; any other is taken as the
    // nearest): from the next slice on, unless a move is under way, which
    // ends first.
    void pedirFactor (int factor) noexcept { pedido = indiceDe (factor); }

    // The factor heard, and while a move is under way the one it goes to.
    int factorActual() const noexcept { return factores[(size_t) actual]; }
    bool cambiando() const noexcept { return siguiente >= 0; }

    // Runs every channel's slice of n clean samples through the path, in
    // place; with `guardarSeco`, keeps the clean signal at the top rate for
    // recortarAlto.
    void procesar (float* const* canales, int n, bool guardarSeco = false) noexcept;

    // The ceiling's clip at the top rate: the slice's output as it would be
    // at the top rate (the processed signal times `humedo`, plus the clean
    // one times `seco` when that is not null, both per host sample), and
    // what of it lies beyond 0 dBFS, brought down to the host rate through
    // the same filters into `exceso` (per channel). Taking that from the
    // output clips it there without folding. False when there is none.
    bool recortarAlto (const float* humedo, const float* seco, float* const* exceso, int n) noexcept;
    // A slice without the ceiling: its way down takes silence.
    void sinRecorte() noexcept;

private:
    static int indiceDe (int factor) noexcept;
    // One path over the slice: `entrada` up, the curve, down into `salida`.
    void pasar (Sobremuestreador& camino, float* const* entrada, float* const* salida, int n,
                bool guardarSeco) noexcept;
    void vaciarExceso (int indice) noexcept;
    // A slice with no excess: zeros, after the way down has let its last one out.
    bool sinExceso (float* const* exceso, int n) noexcept;
    void mezclarHacia (float* const* canales, int n) noexcept;

    const nucleos::Funciones* k = nullptr;
    std::array<std::unique_ptr<Sobremuestreador>, factores.size()> caminos;
    // The excess's way down at each factor, and how many silent samples each
    // has taken in a row: past a path's memory its filters hold only zeros,
    // and running it on more would change nothing.
    std::array<std::unique_ptr<Sobremuestreador>, factores.size()> bajadasExceso;
    std::array<int, factores.size()> silencioExceso {};
    std::vector<std::vector<float>> secoAlto;        // the clean signal at the top rate, per channel
    std::vector<float> humedoAlto, secoAltoGanancia; // recortarAlto's gains at the top rate
    Saturacion saturacion;
    int actual = 0, siguiente = -1, pedido = 0;
    int calentando = 0;                   // samples until the path moved to may be heard
    Rampa fundido;                        // 0 ... 1: how much of it is heard
    std::vector<std::vector<float>> otro; // its output, per channel
    std::vector<float*> punterosOtro;
    std::vector<float> pesos;
};
} // namespace fervox
