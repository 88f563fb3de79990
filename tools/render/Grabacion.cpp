/*
 * Writes rendered audio to an output stream as WAV, RF64 or FLAC. The constructor picks one of two
 * back ends: the project's own writer for 32-bit float WAV, or a libsndfile handle for the integer
 * formats. After that, whichever pointer in the shared state is set decides how blocks are written
 * and closed. If neither is set, the reason is in problema and writing returns false. The
 * destination must outlive the recording, because closing still writes to it.
 */
#include "Sndfile.h"

#include "CanalSndfile.h"
#include "WavFlotante.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

namespace render::sndfile
{
namespace
{
using Muestras = juce::AudioData::Format<juce::AudioData::Float32, juce::AudioData::NativeEndian>;
} // namespace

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
    // Any depth other than 16 or 24 falls to float here; the test below then lets only 32 in a WAV
    // through.
    const int muestras = bits == 16 ? SF_FORMAT_PCM_16 : bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT;
    // Headers and chunks in front of the data take well under a kilobyte.
    const bool grande =
        (juce::uint64) std::max<juce::int64> (0, previstas) * (juce::uint64) canales * (juce::uint64) (bits / 8) >
        0xffffffffull - 4096;
    // FLAC ignores the size. For WAV, 715827200 stereo 24-bit frames make 4294963200 bytes, one
    // past the limit, so they go to RF64; a negative forecast counts as zero and stays WAV.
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
    // libsndfile keeps the address of canal for its callbacks, so it has to stay put while the
    // file is open; Estado on the heap sees to that.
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
    // The result is lost here, so a caller that must know whether the end was written calls cerrar
    // first; this second call then does nothing.
    cerrar();
}

bool Grabacion::escribir (const float* const* canales, int n)
{
    if (estado->flotante != nullptr)
        return estado->flotante->writeFromFloatArrays (canales, estado->canales, n);
    if (estado->archivo == nullptr)
        return false;
    // Longer input is cut to fit the interleaving buffer: 10000 frames go as 4096, 4096 and 1808.
    for (int hecho = 0; hecho < n;)
    {
        const int parte = std::min (n - hecho, Lectura::bloqueMaximo);
        // In mono both entries point at channel 0, so canales[1] is never touched.
        const float* desde[2] = { canales[0] + hecho, canales[estado->canales - 1] + hecho };
        juce::AudioData::interleaveSamples (
            juce::AudioData::NonInterleavedSource<Muestras> { desde, estado->canales },
            juce::AudioData::InterleavedDest<Muestras> { estado->intercalado.data(), estado->canales }, parte);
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
    // The handle is gone after sf_close even when it reports an error, so the pointer is cleared
    // either way.
    const bool ok = sf_close (estado->archivo) == 0;
    estado->archivo = nullptr;
    return ok;
}
} // namespace render::sndfile
