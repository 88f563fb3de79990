#include "Mp3.h"

#include <array>

namespace render::mp3
{
namespace
{
struct Cabecera
{
    int version;    // 1 for MPEG-1, 2 for MPEG-2, 25 for MPEG-2.5
    int capa;       // 1, 2 or 3
    int frecuencia; // Hz
    int bytes;      // the whole frame, header included
};

// Parses the four bytes of an MPEG audio frame header; false for anything that
// cannot be one (no sync, a reserved version, layer, bit rate or sample rate, or
// the free-format bit rate, whose frame length the header does not give).
bool leerCabecera (const juce::uint8* b, Cabecera& c)
{
    if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0)
        return false;
    const int bitsVersion = (b[1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int bitsCapa = (b[1] >> 1) & 3;    // 0: reserved, 1: III, 2: II, 3: I
    const int indiceTasa = (b[2] >> 4) & 15;
    const int indiceFrecuencia = (b[2] >> 2) & 3;
    const int relleno = (b[2] >> 1) & 1;
    if (bitsVersion == 1 || bitsCapa == 0 || indiceTasa == 0 || indiceTasa == 15 || indiceFrecuencia == 3)
        return false;

    c.version = bitsVersion == 3 ? 1 : (bitsVersion == 2 ? 2 : 25);
    c.capa = 4 - bitsCapa;

    // kbit/s by index: MPEG-1 layers I, II, III, then MPEG-2 and 2.5 layer I, and layers II and III.
    static constexpr std::array<std::array<short, 15>, 5> tasas { {
        { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 },
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
    } };
    const size_t tabla = c.version == 1 ? (size_t) c.capa - 1 : (c.capa == 1 ? 3u : 4u);
    const int tasa = tasas[tabla][(size_t) indiceTasa] * 1000;

    static constexpr int frecuenciasMpeg1[3] = { 44100, 48000, 32000 };
    c.frecuencia = frecuenciasMpeg1[indiceFrecuencia] / (c.version == 1 ? 1 : (c.version == 2 ? 2 : 4));

    // A frame holds 384 samples in layer I, 1152 in layer II and in MPEG-1 layer
    // III, 576 in layer III of MPEG-2 and 2.5: bytes = samples / 8 * rate / frequency.
    if (c.capa == 1)
        c.bytes = (12 * tasa / c.frecuencia + relleno) * 4;
    else
    {
        const int muestras = c.capa == 3 && c.version != 1 ? 576 : 1152;
        c.bytes = muestras / 8 * tasa / c.frecuencia + relleno;
    }
    return c.bytes > 4;
}

// This many frames in a row from the start make an MP3 stream (fewer when the file ends first).
constexpr int tramasSeguidas = 3;

// An ID3v2 tag's whole size from its ten-byte header, or 0 when there is none.
juce::int64 tamanoId3 (const juce::uint8* b)
{
    if (b[0] != 'I' || b[1] != 'D' || b[2] != '3' || b[3] == 0xff || b[4] == 0xff ||
        ((b[6] | b[7] | b[8] | b[9]) & 0x80) != 0)
        return 0;
    const juce::int64 cuerpo = ((juce::int64) b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9];
    const bool pie = (b[5] & 0x10) != 0;
    return 10 + cuerpo + (pie ? 10 : 0);
}

// The framework's reader for the file, from its start.
std::unique_ptr<juce::AudioFormatReader> lectorDelMarco (const juce::File& archivo)
{
    auto flujo = archivo.createInputStream();
    if (flujo == nullptr)
        return nullptr;
    juce::MP3AudioFormat formato;
    return std::unique_ptr<juce::AudioFormatReader> (formato.createReaderFor (flujo.release(), true));
}

// Samples per channel that the decoder gives, read to the end in steps of 192
// samples, which divide every frame (384, 576 or 1152 samples), so a step is
// either all decoded or not at all. The decoder can keep handing out silent
// frames at the end of some broken streams: beyond any frame rate's samples per
// byte, the stream is taken as broken (-1).
juce::int64 contarMuestras (juce::AudioFormatReader& lector, juce::int64 bytes)
{
    constexpr int paso = 192;
    const juce::int64 limite = 48 * bytes + 2 * 1152;
    std::array<std::array<int, paso>, 2> bloque {};
    int* destinos[2] = { bloque[0].data(), bloque[1].data() };
    juce::int64 n = 0;
    while (lector.readSamples (destinos, 2, 0, n, paso))
        if ((n += paso) > limite)
            return -1;
    return n;
}

// The framework's reader, with the length counted and nothing asked of it beyond.
class LectorContado : public juce::AudioFormatReader
{
public:
    LectorContado (std::unique_ptr<juce::AudioFormatReader> lector, juce::int64 muestras)
        : juce::AudioFormatReader (nullptr, lector->getFormatName())
        , fuente (std::move (lector))
    {
        sampleRate = fuente->sampleRate;
        bitsPerSample = fuente->bitsPerSample;
        numChannels = fuente->numChannels;
        usesFloatingPointData = fuente->usesFloatingPointData;
        metadataValues = fuente->metadataValues;
        lengthInSamples = muestras;
    }

    bool readSamples (int* const* destinos, int canales, int desdeEnDestino, juce::int64 inicio, int n) override
    {
        clearSamplesBeyondAvailableLength (destinos, canales, desdeEnDestino, inicio, n, lengthInSamples);
        return n <= 0 || fuente->readSamples (destinos, canales, desdeEnDestino, inicio, n);
    }

private:
    std::unique_ptr<juce::AudioFormatReader> fuente;
};
} // namespace

bool empiezaConTramas (juce::InputStream& flujo)
{
    const auto origen = flujo.getPosition();
    const auto total = flujo.getTotalLength();
    juce::uint8 id3[10] {};
    juce::int64 pos = origen;
    if (flujo.read (id3, 10) == 10)
        pos += tamanoId3 (id3);

    bool ok = true;
    Cabecera primera {};
    for (int tramas = 0; ok && tramas < tramasSeguidas; ++tramas)
    {
        juce::uint8 b[4] {};
        if (pos + 4 > total || !flujo.setPosition (pos) || flujo.read (b, 4) != 4)
        {
            ok = tramas > 0 && pos <= total; // the file ends after whole frames
            break;
        }
        Cabecera c {};
        ok = leerCabecera (b, c) && (tramas == 0 || (c.version == primera.version && c.capa == primera.capa &&
                                                     c.frecuencia == primera.frecuencia));
        if (tramas == 0)
            primera = c;
        pos += c.bytes;
    }
    flujo.setPosition (origen);
    return ok;
}

std::unique_ptr<juce::AudioFormatReader> abrir (const juce::File& archivo)
{
    {
        juce::FileInputStream flujo (archivo);
        if (flujo.failedToOpen() || !empiezaConTramas (flujo))
            return nullptr;
    }

    // One reader counts; a fresh one, which has never had to seek, reads.
    juce::int64 muestras = 0;
    if (auto contador = lectorDelMarco (archivo))
        muestras = contarMuestras (*contador, archivo.getSize());
    auto lector = lectorDelMarco (archivo);
    if (lector == nullptr || muestras < 0)
        return nullptr;
    return std::make_unique<LectorContado> (std::move (lector), muestras);
}
} // namespace render::mp3
