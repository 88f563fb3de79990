#pragma once

#include "Nucleos.h"

#include <vector>

namespace fervox
{
// Up- and down-sampling by 4, 8, 16 or 32 through a cascade of 2x stages of
// half-band FIR filters. At 4x they are the framework's equiripple filters of
// juce::dsp::Oversampling<float> (channels, 2, filterHalfBandFIREquiripple,
// true, false), with its gains; above it the first stage is the same and the
// rest are short windowed sincs (see TapsMediaBanda.h). The
// cost is a fraction of the framework's (polyphase, linear history buffers,
// vector kernels; see MediaBanda.h). The filters delay by a little less than
// `latencia` host samples at every factor; a plain delay at the top rate
// makes up the rest, so every factor is linear phase with the same whole
// latency, and a plain delay line lines the dry signal up with any of them at
// every frequency.
//
// Everything is sized at construction; subir and bajar allocate nothing.
class Sobremuestreador
{
public:
    // The latency hosts are told, in host samples: the 4x filters' delay
    // rounded up past the half sample to where it has always been.
    static constexpr int latencia = 61;
    static constexpr int factorMinimo = 4, factorMaximo = 32;

    // `factor` is 4, 8, 16 or 32; any other is taken as the nearest of them.
    Sobremuestreador (int canales, int muestrasMaximas, int factor,
                      const nucleos::Funciones& nucleos = nucleos::mejores());

    int getNumCanales() const noexcept { return (int) canales.size(); }
    int getFactor() const noexcept { return 1 << (int) etapas.size(); }
    float getLatencia() const noexcept { return (float) latencia; }

    // Clears every filter's memory.
    void reiniciar() noexcept;

    // Up-samples n <= muestrasMaximas samples of each channel; returns one
    // pointer per channel to its factor x n samples, which the caller may rewrite.
    float* const* subir (const float* const* entrada, int n) noexcept;

    // Down-samples the factor x n samples behind the pointers that subir
    // returned into n samples of each output channel.
    void bajar (float* const* salida, int n) noexcept;

    // The same pointers, for a path that only goes down: fill them, then bajar.
    float* const* alto() noexcept { return punterosAlto.data(); }

private:
    // One 2x half-band filter: P pair coefficients and the centre tap.
    struct MediaBanda
    {
        std::vector<float> pares;
        float centro = 0.0f;
        int p = 0;
        int historia() const noexcept { return 2 * p - 1; }
    };

    // A 2x stage: its filter up and its filter down.
    struct Etapa
    {
        MediaBanda subida, bajada;
    };

    // Each channel's linear buffers, history first, then a block's samples;
    // one of each per stage, stage 0 the one at twice the host rate.
    struct Canal
    {
        std::vector<std::vector<float>> entrada;               // stage s's input, at its input rate
        std::vector<float> alto;                               // the top rate, with the delay's history
        std::vector<std::vector<float>> pares, impares, medio; // stage s on the way down
        std::vector<float*> destinos;                          // where each stage up writes
    };

    void retirarHistoria (std::vector<float>& linea, int historia, int n) noexcept;

    const nucleos::Funciones& k;
    std::vector<Etapa> etapas;
    int retrasoAlto = 0;
    int maximo = 0;
    std::vector<Canal> canales;
    std::vector<float*> punterosAlto;
};
} // namespace fervox
