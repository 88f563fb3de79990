#pragma once

#include "Nucleos.h"

#include <vector>

namespace fervox
{
// The 0 dBFS ceiling after the mix: the output's excess over full scale as
// the top rate sees it is taken away (see CaminoSobremuestreado::recortarAlto),
// which clips without folding; what the filters' ringing still carries above
// 0 dBFS at the host's samples is then held under it by a gain shared by the
// channels. The gain falls at once to what the loudest channel needs, holds
// while the output keeps coming near the ceiling, and then returns to unity
// with a 50 ms time constant, so that a steady sound is held by a steady gain
// (a gain that moved with every peak would fold as a clip does). Nothing
// depends on where the blocks begin or end.
class Techo
{
public:
    static constexpr double segundosRetencion = 0.010;
    static constexpr double segundosRetorno = 0.050;
    // How near the ceiling the output must come to keep the gain held.
    static constexpr float cercaDelTecho = 0.95f;

    // Every stage prepares from its rate, channels and slice length; the
    // gain starts at unity.
    void preparar (double frecuencia, int canales, int muestras);

    // Takes each channel's `exceso` (null: none) from its slice of n samples
    // and holds what is left under 0 dBFS. False when that changed nothing;
    // otherwise picos[ch] holds each channel's new peak weighted by `caida`.
    bool aplicar (const nucleos::Funciones& k, float* const* canales, const float* const* exceso, int numCanales, int n,
                  const float* caida, float* picos) noexcept;

    // Back to unity, as when the ceiling is switched off.
    void soltar() noexcept;

private:
    int retencion = 0;
    float retorno = 0.0f;   // what the distance to unity keeps from one sample to the next
    float distancia = 0.0f; // 1 minus the gain
    int quedan = 0;         // samples the gain still holds
};
} // namespace fervox
