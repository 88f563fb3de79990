#pragma once

// 32-bit float WAV as the format asks of every non-PCM file: a format chunk
// with its extension size (WAVE_FORMAT_IEEE_FLOAT, cbSize 0) and a fact
// chunk with the length in frames. A reserved chunk in front of the format
// chunk becomes the ds64 of an RF64 file when the audio outgrows 4 GB.

#include <juce_audio_formats/juce_audio_formats.h>

namespace render
{
class EscritorWavFlotante : public juce::AudioFormatWriter
{
public:
    // Takes ownership of `destino`, which must be able to seek back to the start.
    EscritorWavFlotante (juce::OutputStream* destino, double frecuencia, unsigned int canales);
    ~EscritorWavFlotante() override;

    bool write (const int** muestras, int numMuestras) override;
    bool flush() override;

private:
    void escribirCabecera();

    juce::int64 inicio = 0;
    juce::uint64 tramas = 0;
    juce::HeapBlock<float> intercalado;
    int capacidad = 0;
    bool fallo = false;
};
} // namespace render
