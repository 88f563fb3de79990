#include "Mp3.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <vector>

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

// mpg123 fed from the stream, with its messages off (they would land among
// the renderer's own) and its resync off: where a frame does not follow the
// last one the stream is broken, and reading stops there instead of skipping
// on to the next thing that looks like a frame. Gapless, so the length is the
// song's and not the encoder's frames'.
using Muestras = juce::AudioData::Format<juce::AudioData::Float32, juce::AudioData::NativeEndian>;

class LecturaMp3 final : public Lectura
{
public:
    LecturaMp3 (std::unique_ptr<juce::InputStream> f, std::string& error)
        : flujo (std::move (f))
    {
        static const bool iniciado = mpg123_init() == MPG123_OK;
        int e = MPG123_OK;
        decodificador = iniciado ? mpg123_new (nullptr, &e) : nullptr;
        if (decodificador == nullptr)
        {
            error = "mpg123 cannot be started";
            return;
        }
        mpg123_param (decodificador, MPG123_ADD_FLAGS,
                      MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_NO_RESYNC | MPG123_NO_FRANKENSTEIN,
                      0.0);
        mpg123_param (decodificador, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.0);
        if (mpg123_open_feed (decodificador) != MPG123_OK)
        {
            error = "mpg123 cannot be started";
            return;
        }
        // The format comes with the first frame.
        for (;;)
        {
            size_t hechos = 0;
            const int r = mpg123_read (decodificador, nullptr, 0, &hechos);
            if (r == MPG123_NEW_FORMAT)
                break;
            if (r == MPG123_NEED_MORE && alimentar())
                continue;
            error = "its first MPEG frame cannot be decoded";
            return;
        }
        long frecuencia = 0;
        int canales = 0, codificacion = 0;
        mpg123_getformat (decodificador, &frecuencia, &canales, &codificacion);
        if (codificacion != MPG123_ENC_FLOAT_32)
        {
            error = "mpg123 does not decode it to floating point";
            return;
        }
        datos.nombre = "MP3";
        datos.canales = canales;
        datos.frecuencia = (double) frecuencia;
        // Known from the encoder's tag only; without one mpg123 guesses from
        // the size, which is no claim of the file's.
        if (const auto largo = mpg123_length (decodificador); largo > 0)
            datos.declaradas = largo;
        intercalado.resize ((size_t) bloqueMaximo * (size_t) std::max (1, canales));
        limite = muestrasPosibles (flujo->getTotalLength());
    }

    ~LecturaMp3() override
    {
        if (decodificador != nullptr)
            mpg123_delete (decodificador);
    }

    bool abierta() const noexcept { return !datos.nombre.empty(); }

    int leer (float* const* canales, int maximo) override
    {
        if (roto)
            return -1;
        const size_t porTrama = sizeof (float) * (size_t) datos.canales;
        const size_t pedidos = porTrama * (size_t) std::clamp (maximo, 0, bloqueMaximo);
        size_t hechos = 0;
        while (hechos < pedidos && !terminado)
        {
            size_t n = 0;
            const int r = mpg123_read (decodificador, reinterpret_cast<unsigned char*> (intercalado.data()) + hechos,
                                       pedidos - hechos, &n);
            hechos += n;
            if (r == MPG123_OK || r == MPG123_NEW_FORMAT)
                continue;
            if (r == MPG123_NEED_MORE)
                terminado = !alimentar(); // what is held in part at the end is not a frame
            else if (r == MPG123_DONE)
                terminado = true;
            else
            {
                roto = true;
                return -1;
            }
        }
        const int tramas = (int) (hechos / porTrama);
        if ((entregadas += tramas) > limite)
        {
            roto = true;
            return -1;
        }
        juce::AudioData::deinterleaveSamples (
            juce::AudioData::InterleavedSource<Muestras> { intercalado.data(), datos.canales },
            juce::AudioData::NonInterleavedDest<Muestras> { canales, datos.canales }, tramas);
        return tramas;
    }

private:
    // Hands mpg123 the next bytes; false at the end of the stream.
    bool alimentar()
    {
        const int n = flujo->read (entrada.data(), (int) entrada.size());
        return n > 0 && mpg123_feed (decodificador, entrada.data(), (size_t) n) == MPG123_OK;
    }

    std::unique_ptr<juce::InputStream> flujo;
    mpg123_handle* decodificador = nullptr;
    std::array<unsigned char, 16384> entrada {};
    std::vector<float> intercalado;
    juce::int64 entregadas = 0, limite = 0;
    bool terminado = false, roto = false;
};
} // namespace

namespace
{
// Where the audio starts: after an ID3v2 tag at `origen`, if there is one.
juce::int64 trasId3 (juce::InputStream& flujo, juce::int64 origen)
{
    juce::uint8 id3[10] {};
    return flujo.read (id3, 10) == 10 ? origen + tamanoId3 (id3) : origen;
}
} // namespace

bool empiezaConTramas (juce::InputStream& flujo)
{
    const auto origen = flujo.getPosition();
    const auto total = flujo.getTotalLength();
    juce::int64 pos = trasId3 (flujo, origen);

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

bool empiezaComoTrama (juce::InputStream& flujo)
{
    // Fewer bytes than a tag's header are left to libsndfile, which finds nothing in them.
    const auto origen = flujo.getPosition();
    juce::uint8 s[2] {};
    const bool sincronia = flujo.getTotalLength() - origen >= 10 && flujo.setPosition (trasId3 (flujo, origen)) &&
                           flujo.read (s, 2) == 2 && s[0] == 0xff && (s[1] & 0xe0) == 0xe0;
    flujo.setPosition (origen);
    return sincronia;
}

std::unique_ptr<Lectura> abrir (std::unique_ptr<juce::InputStream> flujo, std::string& error)
{
    auto lectura = std::make_unique<LecturaMp3> (std::move (flujo), error);
    if (!lectura->abierta())
        return nullptr;
    return lectura;
}
} // namespace render::mp3
