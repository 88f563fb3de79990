#pragma once

// Rendering through the very Procesador the plug-in runs: settling its
// parameters, aligning its latency, and writing complete files only.

#include "Lectura.h"
#include "Sndfile.h"
#include "processor/Procesador.h"

#include <functional>
#include <string>

namespace render
{
// How the processor is run over a whole stream.
struct Modo
{
    bool crudo = false;   // keep the latency at the start and the tail at the end
    bool fundido = false; // a live start: the fade-in of a first prepare, the compensation from unity
    int bloque = 512;     // host block size
};

struct Medida
{
    float pico = 0.0f; // largest |sample|, linear
    double sumaCuadrados = 0.0;
    juce::int64 valores = 0; // samples x channels measured
    void anotar (const juce::AudioBuffer<float>& b, int inicio, int n) noexcept;
    float rms() const noexcept;
};

struct Resumen
{
    Medida entrada, salida;
    float compensacionDb = 0.0f;
    juce::int64 muestras = 0;    // per channel, of the input
    juce::int64 declaradas = -1; // what the input's header claims, when more than it holds
    double frecuencia = 0.0;
    double segundos = 0.0; // wall-clock time taken
};

// Applies a state block (if any) and then the parameter values, in the
// parameters' own units, through the parameters themselves: limited and
// snapped exactly as host automation is.
void aplicarAjustes (Procesador& p, const juce::MemoryBlock& estado,
                     const std::vector<std::pair<std::string, float>>& valores);

// Lays out the buses for 1 or 2 channels, marks the run as offline (the
// oversampling factor is `exportacion`'s unless that is "Como en vivo"), and
// prepares the processor so that
// the first sample already sees the parameters at their values (or, with
// `fundido`, ramps up from the constructor's zeros as a live start does).
void prepararAsentado (Procesador& p, int canales, double frecuencia, int bloque, bool fundido);

// Pulls `total` input samples through `leer` (which fills the given buffer's
// first n samples from position `desde`), runs the prepared processor and
// hands the output to `escribir` (false stops with an error). Aligned: the
// latency is dropped at the start and flushed at the end, same length out as
// in. Raw: total + latency samples, as a host would receive them. An
// interrupt (Interrupcion.h) stops it between blocks, as a failure does.
using Lector = std::function<bool (juce::AudioBuffer<float>&, juce::int64 desde, int n)>;
using Escritor = std::function<bool (const juce::AudioBuffer<float>&, int n)>;
using Avance = std::function<void (juce::int64 hechas)>;
bool procesarFlujo (Procesador& p, const Modo& modo, int canales, juce::int64 total, const Lector& leer,
                    const Escritor& escribir, Resumen& resumen, const Avance& avance = {});

// The whole of one in-memory signal, for the demo and the tests. Unless the
// start is live, the compensation starts at the level of the first sound
// (see Arranque.h), as it does for files.
juce::AudioBuffer<float> procesarBuffer (Procesador& p, const Modo& modo, const juce::AudioBuffer<float>& entrada,
                                         double frecuencia, Resumen* resumen = nullptr);

enum class Destino
{
    wav,
    flac
};

struct Escritura
{
    Destino formato = Destino::wav;
    int bits = 32; // 32 is float (WAV only)
};

// Writes `destino` through a hidden temporary file beside it, renamed into
// place only when every byte is written; on failure nothing is left behind.
// A symbolic link is followed and its target replaced; a FIFO or a device is
// written straight through, once the content is complete in memory.
// `rellenar` writes the audio, `tramas` frames of it; returns "" or the reason it failed.
using Relleno = std::function<bool (sndfile::Grabacion&)>;
std::string escribirAudio (const juce::File& destino, const Escritura& escritura, double frecuencia, int canales,
                           juce::int64 tramas, const Relleno& rellenar);
std::string escribirBytes (const juce::File& destino, const juce::MemoryBlock& datos);

// One file in, one file out; unless the start is live, the compensation
// starts at the level of the file's first sound (see Arranque.h). The input
// is decoded to its end first (comprobarEntrada), unless `examinadas` gives
// the frames that found it to hold. Returns "" or a message for the user.
std::string renderizarArchivo (const juce::File& entrada, const juce::File& salida, const Escritura& escritura,
                               const juce::MemoryBlock& estado,
                               const std::vector<std::pair<std::string, float>>& valores, const Modo& modo,
                               Resumen& resumen, const Avance& avance = {}, juce::int64 examinadas = -1);

// Opens an input and decodes it to its end: "" and the frames it holds, or
// the reason it cannot be rendered.
std::string comprobarEntrada (const juce::File& entrada, juce::int64* muestras = nullptr);
} // namespace render
