/*
 * Opens an input stream with the decoder that suits it, checks a whole stream before rendering,
 * and words times and lengths for messages. abrirLectura returns a reader only for mono or stereo
 * at a supported rate, and examinar relies on that for its two channel pointers. examinar decodes
 * to the end, and Lectura has no way back, so rendering afterwards needs a new reader.
 */
#include "Lectura.h"

#include "Mp3.h"
#include "Sndfile.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace render
{
std::unique_ptr<Lectura> abrirLectura (std::unique_ptr<juce::InputStream> flujo, std::string& error)
{
    error.clear();
    if (flujo == nullptr)
    {
        error = "it cannot be opened";
        return nullptr;
    }
    // MP3 has no header of its own to be known by: a chain of frames from the
    // start makes one, and then mpg123 reads it. Everything else is asked of
    // libsndfile, which knows the other formats by their headers.
    // libsndfile would take a broken MP3 to its own mpg123, whose warnings
    // land among the renderer's messages; none of its other formats starts
    // with a frame's sync.
    const bool esMp3 = mp3::empiezaConTramas (*flujo);
    if (!esMp3 && mp3::empiezaComoTrama (*flujo))
    {
        error = "it starts as an MP3 does, but its frames do not follow one another";
        return nullptr;
    }
    // The reader takes over the stream, so each refusal below destroys both.
    auto lectura = esMp3 ? mp3::abrir (std::move (flujo), error) : sndfile::abrir (std::move (flujo), error);
    if (lectura == nullptr)
        return nullptr;
    const auto& f = lectura->formato();
    // The libsndfile reader opens a file of, say, 6 channels without preparing its buffer, so it
    // must be refused here before anyone calls leer.
    if (f.canales != 1 && f.canales != 2)
        error = "it has " + std::to_string (f.canales) + " channels; only mono and stereo files can be rendered";
    else if (!(f.frecuencia >= frecuenciaMinima && f.frecuencia <= frecuenciaMaxima))
        error = "its sample rate cannot be rendered (" + juce::String (f.frecuencia).toStdString() + " Hz)";
    else
        return lectura;
    return nullptr;
}

std::string textoInstante (juce::int64 tramas, double frecuencia)
{
    // Rounded down to whole tenths first, so that no field can round up to 60: 157000 frames at
    // 48000 Hz are 3.27 s, 32 tenths, "0:03.2".
    const auto decimas = (juce::int64) std::floor ((double) tramas / frecuencia * 10.0);
    const auto segundos = decimas / 10;
    char texto[48];
    if (segundos >= 3600)
        std::snprintf (texto, sizeof texto, "%lld:%02lld:%02lld.%lld", (long long) (segundos / 3600),
                       (long long) (segundos / 60 % 60), (long long) (segundos % 60), (long long) (decimas % 10));
    else
        std::snprintf (texto, sizeof texto, "%lld:%02lld.%lld", (long long) (segundos / 60),
                       (long long) (segundos % 60), (long long) (decimas % 10));
    return texto;
}

std::string textoDuracion (juce::int64 tramas, double frecuencia)
{
    // Past a minute the smaller unit is cut, not rounded: 24300 s gives 6 h and 405 min modulo 60,
    // "6 h 45 min".
    const double s = (double) tramas / frecuencia;
    char texto[48];
    if (s < 60.0)
        std::snprintf (texto, sizeof texto, "%.1f s", s);
    else if (s < 3600.0)
        std::snprintf (texto, sizeof texto, "%d min %d s", (int) (s / 60.0), (int) std::fmod (s, 60.0));
    else if (s < 100.0 * 3600.0)
        std::snprintf (texto, sizeof texto, "%d h %d min", (int) (s / 3600.0), (int) std::fmod (s / 60.0, 60.0));
    else if (s < 100000.0 * 3600.0)
        std::snprintf (texto, sizeof texto, "%.0f h", s / 3600.0);
    else
        std::snprintf (texto, sizeof texto, "over 100000 h");
    return texto;
}

Examen examinar (Lectura& lectura)
{
    const auto& f = lectura.formato();
    std::vector<float> memoria ((size_t) Lectura::bloqueMaximo * (size_t) f.canales);
    // One block per channel, end to end; in mono the second pointer repeats the first and goes
    // unused.
    float* canales[2] = { memoria.data(), memoria.data() + (f.canales > 1 ? Lectura::bloqueMaximo : 0) };

    Examen r;
    for (;;)
    {
        const int n = lectura.leer (canales, Lectura::bloqueMaximo);
        if (n < 0)
        {
            // tramas counts the blocks already passed, so the time given is where the failed read
            // began.
            r.error = "damaged " + f.nombre + " at " + textoInstante (r.tramas, f.frecuencia);
            return r;
        }
        if (n == 0)
            return r;
        for (int ch = 0; ch < f.canales; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float x = canales[ch][i];
                // Float files pass whatever they hold. Elsewhere a value of 16 still passes, while
                // 32 is reported as +30 dBFS.
                if (f.flotante || (std::isfinite (x) && std::abs (x) <= limiteMuestra))
                    continue;
                const auto donde = textoInstante (r.tramas + i, f.frecuencia);
                char valor[48] = "a sample that is not a number";
                // Infinity and NaN have no level to print, so they keep the default wording.
                if (std::isfinite (x))
                    std::snprintf (valor, sizeof valor, "a sample of %+.0f dBFS, which no real file holds",
                                   20.0 * std::log10 ((double) std::abs (x)));
                r.error = "damaged " + f.nombre + " at " + donde + ": it decodes to " + valor;
                return r;
            }
        // Added only once the block has passed, which keeps tramas + i above the frame's place in
        // the whole stream.
        r.tramas += n;
    }
}
} // namespace render
