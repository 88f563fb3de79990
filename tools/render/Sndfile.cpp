#include "Sndfile.h"

#include "WavFlotante.h"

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
// libsndfile's virtual I/O over a framework stream: the reader's input, or
// the writer's output (which can go back, but not be read).
struct Canal
{
    juce::InputStream* entrada = nullptr;
    juce::OutputStream* salida = nullptr;
    juce::int64 alcanzado = 0; // the furthest byte written, or read
};

sf_count_t longitud (void* c)
{
    auto& k = *static_cast<Canal*> (c);
    return k.entrada != nullptr ? k.entrada->getTotalLength() : k.alcanzado;
}

sf_count_t posicion (void* c)
{
    auto& k = *static_cast<Canal*> (c);
    return k.entrada != nullptr ? k.entrada->getPosition() : k.salida->getPosition();
}

sf_count_t buscar (sf_count_t desplazamiento, int desde, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    const sf_count_t base = desde == SEEK_CUR ? posicion (c) : desde == SEEK_END ? longitud (c) : 0;
    if ((desplazamiento > 0 && base > LLONG_MAX - desplazamiento) || base + desplazamiento < 0)
        return -1;
    const auto destino = base + desplazamiento;
    const bool ok = k.entrada != nullptr ? k.entrada->setPosition (destino) : k.salida->setPosition (destino);
    return ok ? posicion (c) : -1;
}

sf_count_t leerBytes (void* datos, sf_count_t bytes, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    if (k.entrada == nullptr || bytes <= 0)
        return 0;
    const int n = k.entrada->read (datos, (int) std::min<sf_count_t> (bytes, INT_MAX));
    k.alcanzado = std::max (k.alcanzado, k.entrada->getPosition());
    return std::max (n, 0);
}

sf_count_t escribirBytes (const void* datos, sf_count_t bytes, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    if (k.salida == nullptr || bytes <= 0 || !k.salida->write (datos, (size_t) bytes))
        return 0;
    k.alcanzado = std::max (k.alcanzado, k.salida->getPosition());
    return bytes;
}

SF_VIRTUAL_IO canalVirtual { longitud, buscar, leerBytes, escribirBytes, posicion };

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
        for (int ch = 0; ch < datos.canales; ++ch)
            for (int i = 0; i < n; ++i)
                canales[ch][i] = intercalado[(size_t) (i * datos.canales + ch)];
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

struct Grabacion::Estado
{
    std::unique_ptr<EscritorWavFlotante> flotante; // float WAV, in the form every tool reads without a word
    Canal canal;
    SNDFILE* archivo = nullptr;
    int canales = 0;
    std::vector<float> intercalado;
};

Grabacion::Grabacion (juce::OutputStream& destino, Contenedor contenedor, int bits, double frecuencia, int canales,
                      juce::int64 previstas)
    : estado (std::make_unique<Estado>())
{
    estado->canal.salida = &destino;
    estado->canales = canales;
    SF_INFO info = {};
    info.channels = canales;
    info.samplerate = (int) frecuencia;
    const int muestras = bits == 16 ? SF_FORMAT_PCM_16 : bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT;
    // Headers and chunks in front of the data take well under a kilobyte.
    const bool grande =
        (juce::uint64) std::max<juce::int64> (0, previstas) * (juce::uint64) canales * (juce::uint64) (bits / 8) >
        0xffffffffull - 4096;
    info.format = (contenedor == Contenedor::flac ? SF_FORMAT_FLAC
                   : grande                       ? SF_FORMAT_RF64
                                                  : SF_FORMAT_WAV) |
                  muestras;
    if ((bits != 16 && bits != 24 && !(bits == 32 && contenedor == Contenedor::wav)) || !sf_format_check (&info))
    {
        problema = std::string (contenedor == Contenedor::flac ? "FLAC" : "WAV") + " cannot hold " +
                   std::to_string (bits) + "-bit audio at " + juce::String (frecuencia).toStdString() + " Hz";
        return;
    }
    if (contenedor == Contenedor::wav && bits == 32)
    {
        estado->flotante = std::make_unique<EscritorWavFlotante> (destino, frecuencia, (unsigned int) canales);
        return;
    }
    estado->archivo = sf_open_virtual (&canalVirtual, SFM_WRITE, &info, &estado->canal);
    if (estado->archivo == nullptr)
    {
        problema = sf_strerror (nullptr);
        return;
    }
    // The peak chunk carries the time it was written; samples past full
    // scale are clipped, never wrapped round.
    sf_command (estado->archivo, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_command (estado->archivo, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    estado->intercalado.resize ((size_t) Lectura::bloqueMaximo * (size_t) canales);
}

Grabacion::~Grabacion()
{
    cerrar();
}

bool Grabacion::escribir (const float* const* canales, int n)
{
    if (estado->flotante != nullptr)
        return estado->flotante->writeFromFloatArrays (canales, estado->canales, n);
    if (estado->archivo == nullptr)
        return false;
    for (int hecho = 0; hecho < n;)
    {
        const int parte = std::min (n - hecho, Lectura::bloqueMaximo);
        for (int ch = 0; ch < estado->canales; ++ch)
            for (int i = 0; i < parte; ++i)
                estado->intercalado[(size_t) (i * estado->canales + ch)] = canales[ch][hecho + i];
        if (sf_writef_float (estado->archivo, estado->intercalado.data(), parte) != parte)
            return false;
        hecho += parte;
    }
    return true;
}

bool Grabacion::cerrar()
{
    if (estado->flotante != nullptr)
    {
        const bool ok = estado->flotante->flush();
        estado->flotante.reset();
        return ok;
    }
    if (estado->archivo == nullptr)
        return false;
    const bool ok = sf_close (estado->archivo) == 0;
    estado->archivo = nullptr;
    return ok;
}
} // namespace render::sndfile
