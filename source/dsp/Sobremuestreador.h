#pragma once

#include "Nucleos.h"

#include <vector>

namespace fervox
{
// 4x up- and down-sampling through two 2x stages of half-band equiripple FIR
// filters, with the framework's own filter design, gains and fractional delay:
// it computes what juce::dsp::Oversampling<float> (channels, 2,
// filterHalfBandFIREquiripple, true, true) computes, with a latency of 61 host
// samples, at a fraction of the cost (polyphase, linear history buffers,
// vector kernels; see MediaBanda.h).
//
// Everything is sized at construction; subir and bajar allocate nothing.
class Sobremuestreador
{
public:
    static constexpr int factor = 4;

    Sobremuestreador (int canales, int muestrasMaximas, const nucleos::Funciones& nucleos = nucleos::mejores());

    int getNumCanales() const noexcept { return (int) canales.size(); }
    float getLatencia() const noexcept { return latencia; }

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

    // Each channel's linear buffers: history first, then a block's samples.
    struct Canal
    {
        std::vector<float> entrada1, entrada2, alto;
        std::vector<float> pares2, impares2, medio, pares1, impares1;
        float thiranEntrada = 0.0f;
        double thiranSalida = 0.0;
    };

    void retirarHistoria (std::vector<float>& linea, int historia, int n) noexcept;
    void retrasoFraccional (float* const* salida, int n) noexcept;

    const nucleos::Funciones& k;
    MediaBanda subida1, bajada1, subida2, bajada2;
    float latencia = 0.0f;
    float alfaThiran = 0.0f;
    primerorden::Tabla tablaThiran;
    std::vector<float> impulsoThiran; // room for one block of the all-pass's input terms
    bool conRetrasoFraccional = false;
    int maximo = 0;
    std::vector<Canal> canales;
    std::vector<float*> punterosAlto;
};
} // namespace fervox
