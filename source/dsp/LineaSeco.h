#pragma once

#include "Nucleos.h"

#include <vector>

namespace fervox
{
// Each channel's clean input, delayed by the oversampler's latency, so that
// it meets the processed signal in the mix (and goes out as it is while
// bypassed). A channel's line holds `latencia` samples of history, then the
// slice being processed: the slice's delayed signal is the line's first
// samples, and after the slice the last `latencia` move to the front.
class LineaSeco
{
public:
    // Sizes every line for slices of up to `muestras`; the history is silence.
    // (Every stage prepares from its rate, channels and slice length, in that
    // order, then what it needs of its own.)
    void preparar (int canales, int muestras, int latencia);

    int canales() const noexcept { return (int) lineas.size(); }

    // Cleans a channel's slice in place (see terminacion::limpiar), copies it
    // into the line, and returns its peak weighted by `caida`.
    float entrar (const nucleos::Funciones& k, int canal, float* x, int n, const float* caida) noexcept;

    // The slice's clean input as it was `latencia` samples ago.
    float* retrasada (int canal) noexcept { return lineas[(size_t) canal].data(); }

    // Moves a channel's line on past a slice of n samples.
    void avanzar (int canal, int n) noexcept;

private:
    std::vector<std::vector<float>> lineas;
    int latencia = 0;
};
} // namespace fervox
