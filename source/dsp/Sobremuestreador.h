#pragma once

#include "Nucleos.h"

#include <vector>

namespace fervox
{
// 4x up- and down-sampling through two 2x stages of half-band equiripple FIR
// filters, with the framework's own filter design and gains: the filters of
// juce::dsp::Oversampling<float> (channels, 2, filterHalfBandFIREquiripple,
// true, false), at a fraction of the cost (polyphase, linear history buffers,
// vector kernels; see MediaBanda.h). The filters delay by 59.5 host samples;
// a plain delay at the top rate makes that the whole `latencia`, so the path
// stays linear phase and a plain delay line lines the dry signal up with it
// at every frequency.
//
// Everything is sized at construction; subir and bajar allocate nothing.
class Sobremuestreador
{
public:
    static constexpr int factor = 4;
    // The latency hosts are told, in host samples: the filters' delay rounded
    // up past the half sample to where it has always been.
    static constexpr int latencia = 61;

    Sobremuestreador (int canales, int muestrasMaximas, const nucleos::Funciones& nucleos = nucleos::mejores());

    int getNumCanales() const noexcept { return (int) canales.size(); }
    float getLatencia() const noexcept { return (float) latencia; }

    // Clears every filter's memory.
    void reiniciar() noexcept;

    // Up-samples n <= muestrasMaximas samples of each channel; returns one
    // pointer per channel to its 4n samples, which the caller may rewrite.
    float* const* subir (const float* const* entrada, int n) noexcept;

    // Down-samples the 4n samples behind the pointers that subir returned
    // into n samples of each output channel.
    void bajar (float* const* salida, int n) noexcept;

private:
    // One 2x half-band filter: P pair coefficients and the centre tap.
    struct MediaBanda
    {
        std::vector<float> pares;
        float centro = 0.0f;
        int p = 0;
        int historia() const noexcept { return 2 * p - 1; }
    };

    // Each channel's linear buffers: history first, then a block's samples
    // (`alto` holds the top-rate delay's history).
    struct Canal
    {
        std::vector<float> entrada1, entrada2, alto;
        std::vector<float> pares2, impares2, medio, pares1, impares1;
    };

    void retirarHistoria (std::vector<float>& linea, int historia, int n) noexcept;

    const nucleos::Funciones& k;
    MediaBanda subida1, bajada1, subida2, bajada2;
    int maximo = 0;
    std::vector<Canal> canales;
    std::vector<float*> punterosAlto;
};
} // namespace fervox
