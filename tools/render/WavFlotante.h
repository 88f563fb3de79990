#pragma once

// 32-bit float WAV as the format asks of every non-PCM file: a format chunk
// with its extension size (WAVE_FORMAT_IEEE_FLOAT, cbSize 0) and a fact
// chunk with the length in frames. A reserved chunk in front of the format
// chunk becomes the ds64 of an RF64 file when the audio outgrows 4 GB.
// libsndfile writes float WAV either with no extension size or in the
// extensible form, and sox warns of both.

#include <juce_audio_formats/juce_audio_formats.h>

namespace render
{
class EscritorWavFlotante : public juce::AudioFormatWriter
{
public:
    // `destino` must be able to seek back to the start, and outlive the writer.
    EscritorWavFlotante (juce::OutputStream& destino, double frecuencia, unsigned int canales);
    ~EscritorWavFlotante() override;

    bool write (const int** muestras, int numMuestras) override;
    bool flush() override;

private:
    void escribirCabecera();

    juce::OutputStream& salida;
    juce::int64 inicio = 0;
    juce::uint64 tramas = 0;
    juce::HeapBlock<float> intercalado;
    int capacidad = 0;
    bool fallo = false;
};
} // namespace render
