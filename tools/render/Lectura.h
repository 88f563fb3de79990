#pragma once

// Reading an input file: what it is, and the samples it really holds. WAV,
// RF64, AIFF, FLAC, Ogg Vorbis and Opus go through libsndfile, MP3 through
// mpg123 (Mp3.h); either way the bytes come from a juce::InputStream, so a
// file, a block in memory and the fuzzer's input are read alike.

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace render
{
struct Codificacion // what an input file is
{
    std::string nombre; // "WAV", "RF64", "AIFF", "FLAC", "Ogg Vorbis", "Opus" or "MP3"
    int canales = 0;
    double frecuencia = 0.0;
    // Samples stored as floating point: any value can be meant, so none is
    // taken for damage.
    bool flotante = false;
    juce::int64 declaradas = -1; // frames the header claims; -1 when it claims none
};

class Lectura
{
public:
    virtual ~Lectura() = default;

    const Codificacion& formato() const noexcept { return datos; }

    // Fills the first frames of each of formato().canales channels, up to
    // `maximo` (at most `bloqueMaximo`); the number filled, 0 at the end of
    // the stream, -1 where the stream breaks.
    virtual int leer (float* const* canales, int maximo) = 0;

    static constexpr int bloqueMaximo = 4096;

protected:
    Codificacion datos;
};

// The sample rates the processor is made for.
inline constexpr double frecuenciaMinima = 8000.0, frecuenciaMaxima = 768000.0;

// A reader for the stream if it holds one of the formats above, in mono or stereo
// at a rate from frecuenciaMinima to frecuenciaMaxima; null, and
// why in `error`, if not.
std::unique_ptr<Lectura> abrirLectura (std::unique_ptr<juce::InputStream> flujo, std::string& error);

// A decoded sample this far from full scale is no sound any real file holds
// (+24 dBFS): integer formats decode within full scale, and a lossy decoder
// overshoots it by a few dB at most on the loudest masters, while a broken
// stream gives values like +165 dBFS.
inline constexpr float limiteMuestra = 16.0f;

// The whole stream decoded once, to its real end: how many frames it holds,
// or why it cannot be rendered (a break in the stream, or a sample that is
// not finite or is past limiteMuestra in a format that is not float), with
// the time it happens at.
struct Examen
{
    juce::int64 tramas = 0;
    std::string error; // "" when the whole stream can be rendered
};
Examen examinar (Lectura& lectura);

// "0:03.2", "1:02:03.5": a time in the stream, for messages.
std::string textoInstante (juce::int64 tramas, double frecuencia);
// "2.0 s", "6 h 45 min": a length, for the summary.
std::string textoDuracion (juce::int64 tramas, double frecuencia);
} // namespace render
