#include "Sndfile.h"

#include "CanalSndfile.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace render::sndfile
{
namespace
{
// What libsndfile writes into its log when a stream breaks under it: the FLAC
// decoder's errors (lost sync, a bad header, a frame whose CRC fails, which
// it then fills with silence) or its giving up on a frame, and the Ogg
// layer's pages skipped over or missing. Its read calls clear the error they
// report, so the log is where these stay.
constexpr std::array<const char*, 4> sennalesDeRotura { "ERROR", "returned false", "Corrupted", "hole" };
// Said too when an Ogg file is cut short; a break only if bytes are left
// after where the decoding stopped.
constexpr const char* finInesperado = "ended unexpectedly";

constexpr const char* formatosLeidos = "not a WAV, RF64, AIFF, FLAC, Ogg Vorbis, Opus or MP3";

juce::uint32 le32 (const juce::uint8* b)
{
    return juce::ByteOrder::littleEndianInt (b);
}
juce::uint32 be32 (const juce::uint8* b)
{
    return juce::ByteOrder::bigEndianInt (b);
}

// The frames a WAV, RF64 or AIFF header claims, which libsndfile cuts down
// to what the file holds before saying; -1 when the first `n` bytes do not
// say. Only for PCM and float, whose frames are a fixed number of bytes.
juce::int64 declaradasEnCabecera (const juce::uint8* b, size_t n)
{
    if (n < 12)
        return -1;
    const bool riff = std::memcmp (b, "RIFF", 4) == 0 || std::memcmp (b, "RF64", 4) == 0;
    const bool aiff = std::memcmp (b, "FORM", 4) == 0;
    juce::uint64 datos64 = 0, datos = 0;
    juce::uint32 bloque = 0;
    bool hayDatos = false;
    for (size_t p = 12; p + 8 <= n;)
    {
        const auto* trozo = b + p;
        const juce::uint64 tamano = riff ? le32 (trozo + 4) : be32 (trozo + 4);
        if (riff && std::memcmp (trozo, "ds64", 4) == 0 && p + 24 <= n)
            datos64 = juce::ByteOrder::littleEndianInt64 (trozo + 16);
        else if (riff && std::memcmp (trozo, "fmt ", 4) == 0 && p + 24 <= n)
        {
            // A block too small for its channels' samples is read as
            // libsndfile reads it: one whole sample per channel.
            const auto etiqueta = juce::ByteOrder::littleEndianShort (trozo + 8);
            const juce::uint32 canales = juce::ByteOrder::littleEndianShort (trozo + 10);
            const juce::uint32 bits = juce::ByteOrder::littleEndianShort (trozo + 22);
            if (etiqueta == 1 || etiqueta == 3 || etiqueta == 0xfffe)
                bloque = std::max<juce::uint32> (juce::ByteOrder::littleEndianShort (trozo + 20),
                                                 canales * ((bits + 7) / 8));
        }
        else if (riff && std::memcmp (trozo, "data", 4) == 0)
        {
            datos = tamano == 0xffffffffu && datos64 != 0 ? datos64 : tamano;
            hayDatos = true;
            break;
        }
        else if (aiff && std::memcmp (trozo, "COMM", 4) == 0 && p + 14 <= n)
            return be32 (trozo + 10);
        p += 8 + (size_t) std::min<juce::uint64> (tamano + (tamano & 1), n);
    }
    return hayDatos && bloque > 0 ? (juce::int64) std::min<juce::uint64> (datos / bloque, INT64_MAX) : -1;
}

using Muestras = juce::AudioData::Format<juce::AudioData::Float32, juce::AudioData::NativeEndian>;

class LecturaSndfile final : public Lectura
{
public:
    LecturaSndfile (std::unique_ptr<juce::InputStream> f, std::string& error)
        : flujo (std::move (f))
    {
        canal.entrada = flujo.get();
        std::vector<juce::uint8> cabecera (65536);
        const int leidos = std::max (0, flujo->read (cabecera.data(), (int) cabecera.size()));
        flujo->setPosition (0);

        SF_INFO info = {};
        archivo = sf_open_virtual (&canalVirtual, SFM_READ, &info, &canal);
        if (archivo == nullptr)
        {
            error =
                std::string (formatosLeidos) + " file that can be opened (libsndfile: " + sf_strerror (nullptr) + ")";
            return;
        }
        const int contenedor = info.format & SF_FORMAT_TYPEMASK;
        const int muestras = info.format & SF_FORMAT_SUBMASK;
        datos.nombre = nombreDe (contenedor, muestras);
        if (datos.nombre.empty())
        {
            error =
                std::string (formatosLeidos) + " file: libsndfile reads it, but the renderer does not take that format";
            return;
        }
        datos.canales = info.channels;
        datos.frecuencia = info.samplerate;
        datos.flotante = muestras == SF_FORMAT_FLOAT || muestras == SF_FORMAT_DOUBLE;
        datos.declaradas = std::max<juce::int64> (info.frames < SF_COUNT_MAX ? info.frames : -1,
                                                  declaradasEnCabecera (cabecera.data(), (size_t) leidos));
        if (datos.canales < 1 || datos.canales > 2)
            return; // the caller says what is wrong with the channels
        intercalado.resize ((size_t) bloqueMaximo * (size_t) datos.canales);
        // Opening scans an Ogg stream for its length: pages skipped or
        // missing then are told at once, and their sound is left out when
        // it is read, so the stream is broken where the decoding ends.
        registro.resize (16384);
        largoRegistro = largoDelRegistro();
        rotaAlAbrir = diceRotura (std::string (registro.data(), largoRegistro));
    }

    ~LecturaSndfile() override
    {
        if (archivo != nullptr)
            sf_close (archivo);
    }

    bool abierta() const noexcept { return archivo != nullptr && !datos.nombre.empty(); }

    int leer (float* const* canales, int maximo) override
    {
        if (roto)
            return -1;
        if (terminado)
            return 0;
        const auto n = (int) sf_readf_float (archivo, intercalado.data(), std::clamp (maximo, 0, bloqueMaximo));
        if (sf_error (archivo) != SF_ERR_NO_ERROR || registroDiceRotura (n == 0) || (n == 0 && rotaAlAbrir))
        {
            roto = true;
            return -1;
        }
        // Some decoders give more after saying there is no more: the end is
        // where it was first said.
        terminado = n <= 0;
        if (n > 0)
            juce::AudioData::deinterleaveSamples (
                juce::AudioData::InterleavedSource<Muestras> { intercalado.data(), datos.canales },
                juce::AudioData::NonInterleavedDest<Muestras> { canales, datos.canales }, n);
        return std::max (n, 0);
    }

private:
    static std::string nombreDe (int contenedor, int muestras)
    {
        const bool pcm = muestras == SF_FORMAT_PCM_S8 || muestras == SF_FORMAT_PCM_U8 || muestras == SF_FORMAT_PCM_16 ||
                         muestras == SF_FORMAT_PCM_24 || muestras == SF_FORMAT_PCM_32 || muestras == SF_FORMAT_FLOAT ||
                         muestras == SF_FORMAT_DOUBLE || muestras == SF_FORMAT_ULAW || muestras == SF_FORMAT_ALAW;
        switch (contenedor)
        {
            case SF_FORMAT_WAV:
            case SF_FORMAT_WAVEX:
                return pcm ? "WAV" : "";
            case SF_FORMAT_RF64:
                return pcm ? "RF64" : "";
            case SF_FORMAT_AIFF:
                return pcm ? "AIFF" : "";
            case SF_FORMAT_FLAC:
                return "FLAC";
            case SF_FORMAT_OGG:
                return muestras == SF_FORMAT_VORBIS ? "Ogg Vorbis" : muestras == SF_FORMAT_OPUS ? "Opus" : "";
            default:
                return "";
        }
    }

    size_t largoDelRegistro()
    {
        registro[0] = 0;
        sf_command (archivo, SFC_GET_LOG_INFO, registro.data(), (int) registro.size());
        return std::strlen (registro.data());
    }

    static bool diceRotura (const std::string& texto)
    {
        for (const char* s : sennalesDeRotura)
            if (texto.find (s) != std::string::npos)
                return true;
        return false;
    }

    // Whether what the last read added to the log tells of a break.
    bool registroDiceRotura (bool alFinal)
    {
        const auto largo = largoDelRegistro();
        if (largo == largoRegistro)
            return false;
        const std::string nuevo (registro.data() + largoRegistro, largo - largoRegistro);
        largoRegistro = largo;
        if (diceRotura (nuevo))
            return true;
        return alFinal && nuevo.find (finInesperado) != std::string::npos && canal.alcanzado < flujo->getTotalLength();
    }

    std::unique_ptr<juce::InputStream> flujo;
    Canal canal;
    SNDFILE* archivo = nullptr;
    std::vector<float> intercalado;
    std::vector<char> registro;
    size_t largoRegistro = 0;
    bool roto = false, rotaAlAbrir = false, terminado = false;
};
} // namespace

std::unique_ptr<Lectura> abrir (std::unique_ptr<juce::InputStream> flujo, std::string& error)
{
    auto lectura = std::make_unique<LecturaSndfile> (std::move (flujo), error);
    if (!lectura->abierta())
        return nullptr;
    return lectura;
}

} // namespace render::sndfile
