#pragma once

// WAV, RF64, AIFF, FLAC, Ogg Vorbis and Opus through libsndfile, read and
// written over the framework's streams.

#include "Lectura.h"

#include <functional>

namespace render::sndfile
{
// A reader for a stream libsndfile knows, in one of the formats above and
// with samples it decodes to floating point; null, and why in `error`, if not.
std::unique_ptr<Lectura> abrir (std::unique_ptr<juce::InputStream> flujo, std::string& error);

// What a file to be written is: its container and how its samples are stored.
enum class Contenedor
{
    wav,
    flac
};

// Writes frames into `destino` as the container asks, 16- or 24-bit integer
// or (WAV only) 32-bit float. A WAV whose `previstas` frames would pass the
// 4 GB its sizes can count is written as RF64. Nothing in the file depends
// on when or where it was written.
class Grabacion
{
public:
    Grabacion (juce::OutputStream& destino, Contenedor contenedor, int bits, double frecuencia, int canales,
               juce::int64 previstas);
    ~Grabacion();

    // "" when the file can be written, or why not.
    const std::string& error() const noexcept { return problema; }

    bool escribir (const float* const* canales, int n);
    // Finishes the header; false if the file could not be completed.
    bool cerrar();

private:
    struct Estado;
    std::unique_ptr<Estado> estado;
    std::string problema;
};
} // namespace render::sndfile
