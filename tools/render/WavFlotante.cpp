/*
 * Streams interleaved float samples behind a 94-byte header that is first written with a count of
 * zero frames. Each successful write appends samples and adds to the frame count, and flush or the
 * destructor goes back to rewrite the header with the sizes that count gives. The header has the
 * same length in its RIFF and RF64 forms, so changing form never moves the audio.
 */
#include "WavFlotante.h"

#include <limits>

namespace render
{
namespace
{
constexpr int bytesPorMuestra = 4;
constexpr juce::uint16 formatoFlotante = 3; // WAVE_FORMAT_IEEE_FLOAT
constexpr int largoDs64 = 28;               // RIFF size, data size, frames (64 bits each), no table
constexpr int largoFormato = 18;            // the 16 bytes of PCM, then cbSize
constexpr int largoFact = 4;
constexpr juce::uint32 sinLargo = std::numeric_limits<juce::uint32>::max(); // "see ds64"

int nombre (const char (&c)[5])
{
    // Packed little-endian to match writeInt, so the four letters reach the stream in reading
    // order.
    return (int) juce::ByteOrder::littleEndianInt (c);
}

void cabeceraDeTrozo (juce::OutputStream& o, const char (&id)[5], juce::uint32 largo)
{
    o.writeInt (nombre (id));
    o.writeInt ((int) largo);
}
} // namespace

// The base class deletes the stream it is given, so it gets null and `destino` stays the caller's.
EscritorWavFlotante::EscritorWavFlotante (juce::OutputStream& destino, double frecuencia, unsigned int canales)
    : juce::AudioFormatWriter (nullptr, "WAV file", frecuencia, canales, 32)
    , salida (destino)
{
    usesFloatingPointData = true;
    inicio = salida.getPosition();
    escribirCabecera();
}

EscritorWavFlotante::~EscritorWavFlotante()
{
    escribirCabecera();
}

bool EscritorWavFlotante::write (const int** muestras, int numMuestras)
{
    // A failed write is final: later calls return false and append nothing.
    if (fallo || numMuestras <= 0)
        return !fallo;
    const int valores = numMuestras * (int) numChannels;
    if (valores > capacidad)
    {
        intercalado.realloc ((size_t) valores);
        capacidad = valores;
    }
    // The writer hands float data through int pointers when it uses floats.
    for (int ch = 0; ch < (int) numChannels; ++ch)
    {
        // A null channel becomes silence. In stereo, frame 3 of channel 1 lands at index 3 * 2 + 1
        // = 7.
        const auto* canal = reinterpret_cast<const float*> (muestras[ch]);
        for (int i = 0; i < numMuestras; ++i)
            intercalado[(size_t) (i * (int) numChannels + ch)] =
                canal != nullptr ? juce::ByteOrder::swapIfBigEndian (canal[i]) : 0.0f;
    }
    if (!salida.write (intercalado.get(), (size_t) valores * bytesPorMuestra))
    {
        fallo = true;
        return false;
    }
    // Counted only after the whole block is written, so the header never claims frames from a
    // failed one.
    tramas += (juce::uint64) numMuestras;
    return true;
}

bool EscritorWavFlotante::flush()
{
    const auto hasta = salida.getPosition();
    escribirCabecera();
    // Back to the end of the audio, or the next write would overwrite it from the start.
    return salida.setPosition (hasta);
}

void EscritorWavFlotante::escribirCabecera()
{
    if (!salida.setPosition (inicio))
        return;
    const auto porTrama = (juce::uint64) numChannels * bytesPorMuestra;
    const juce::uint64 datos = tramas * porTrama;
    // Everything after the first 8 bytes: 86 of header plus the audio. 1000 stereo frames give
    // 8000 + 86 = 8086.
    const juce::uint64 riff = 4 + (8 + largoDs64) + (8 + largoFormato) + (8 + largoFact) + 8 + datos;
    const bool rf64 = riff > sinLargo;

    cabeceraDeTrozo (salida, rf64 ? "RF64" : "RIFF", rf64 ? sinLargo : (juce::uint32) riff);
    salida.writeInt (nombre ("WAVE"));

    // Reserved room that a reader skips, or the 64-bit sizes.
    cabeceraDeTrozo (salida, rf64 ? "ds64" : "JUNK", largoDs64);
    salida.writeInt64 (rf64 ? (juce::int64) riff : 0);
    salida.writeInt64 (rf64 ? (juce::int64) datos : 0);
    salida.writeInt64 (rf64 ? (juce::int64) tramas : 0);
    salida.writeInt (0);

    cabeceraDeTrozo (salida, "fmt ", largoFormato);
    salida.writeShort ((short) formatoFlotante);
    salida.writeShort ((short) numChannels);
    salida.writeInt ((int) sampleRate);
    salida.writeInt ((int) ((double) porTrama * sampleRate));
    salida.writeShort ((short) porTrama);
    salida.writeShort ((short) bitsPerSample);
    salida.writeShort (0); // cbSize: no extension

    cabeceraDeTrozo (salida, "fact", largoFact);
    salida.writeInt ((int) (rf64 ? sinLargo : (juce::uint32) tramas));

    cabeceraDeTrozo (salida, "data", rf64 ? sinLargo : (juce::uint32) datos);
}
} // namespace render
