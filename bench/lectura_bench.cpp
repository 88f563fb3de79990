// What reading an input costs the renderer: each is decoded once to its end
// before the render (the examination that finds its real length and any
// break), then read again by the render itself. Ten seconds of stereo music
// at 48 kHz in each format the renderer reads, from memory; the rate each
// decodes at, as a multiple of real time, is set beside the render's own
// (a few hundred times real time at the export factor).

#include "Lectura.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int frecuencia = 48000;
constexpr int tramas = 10 * frecuencia;

// libsndfile's virtual I/O into a growing block, to encode the inputs.
struct Bloque
{
    std::vector<char> bytes;
    sf_count_t pos = 0;
};

sf_count_t largo (void* b)
{
    return (sf_count_t) static_cast<Bloque*> (b)->bytes.size();
}
sf_count_t buscar (sf_count_t d, int desde, void* b)
{
    auto& k = *static_cast<Bloque*> (b);
    k.pos = (desde == SEEK_SET ? 0 : desde == SEEK_CUR ? k.pos : (sf_count_t) k.bytes.size()) + d;
    return k.pos;
}
sf_count_t leer (void* p, sf_count_t n, void* b)
{
    auto& k = *static_cast<Bloque*> (b);
    const auto hay = std::max<sf_count_t> (0, std::min<sf_count_t> (n, (sf_count_t) k.bytes.size() - k.pos));
    std::memcpy (p, k.bytes.data() + k.pos, (size_t) hay);
    k.pos += hay;
    return hay;
}
sf_count_t escribir (const void* p, sf_count_t n, void* b)
{
    auto& k = *static_cast<Bloque*> (b);
    if ((size_t) (k.pos + n) > k.bytes.size())
        k.bytes.resize ((size_t) (k.pos + n));
    std::memcpy (k.bytes.data() + k.pos, p, (size_t) n);
    k.pos += n;
    return n;
}
sf_count_t donde (void* b)
{
    return static_cast<Bloque*> (b)->pos;
}

// A chord with a slow tremolo and a little noise: something for a lossy
// encoder to work on.
std::vector<char> codificar (int formato)
{
    SF_VIRTUAL_IO io { largo, buscar, leer, escribir, donde };
    Bloque bloque;
    SF_INFO info {};
    info.channels = 2;
    info.samplerate = frecuencia;
    info.format = formato;
    SNDFILE* f = sf_open_virtual (&io, SFM_WRITE, &info, &bloque);
    if (f == nullptr)
        return {};
    std::vector<float> m ((size_t) tramas * 2);
    juce::Random azar (808);
    for (int i = 0; i < tramas; ++i)
    {
        const double t = (double) i / frecuencia;
        const double x =
            0.2 * (std::sin (2 * M_PI * 220 * t) + std::sin (2 * M_PI * 277 * t) + std::sin (2 * M_PI * 330 * t)) *
            (0.6 + 0.4 * std::sin (2 * M_PI * 0.5 * t));
        m[(size_t) (2 * i)] = (float) x + 0.01f * (azar.nextFloat() - 0.5f);
        m[(size_t) (2 * i + 1)] = (float) x - 0.01f * (azar.nextFloat() - 0.5f);
    }
    sf_writef_float (f, m.data(), tramas);
    sf_close (f);
    return bloque.bytes;
}

void examinar (benchmark::State& estado, int formato)
{
    const auto bytes = codificar (formato);
    if (bytes.empty())
    {
        estado.SkipWithError ("libsndfile cannot encode this format here");
        return;
    }
    juce::int64 leidas = 0;
    for (auto _ : estado)
    {
        std::string error;
        auto lectura =
            render::abrirLectura (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), false), error);
        if (lectura == nullptr)
        {
            estado.SkipWithError (error.c_str());
            return;
        }
        const auto examen = render::examinar (*lectura);
        benchmark::DoNotOptimize (examen.tramas);
        leidas += examen.tramas;
    }
    estado.counters["x tiempo real"] = benchmark::Counter ((double) leidas / frecuencia, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE (examinar, wav_16, SF_FORMAT_WAV | SF_FORMAT_PCM_16)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (examinar, wav_float, SF_FORMAT_WAV | SF_FORMAT_FLOAT)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (examinar, flac_24, SF_FORMAT_FLAC | SF_FORMAT_PCM_24)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (examinar, ogg_vorbis, SF_FORMAT_OGG | SF_FORMAT_VORBIS)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (examinar, opus, SF_FORMAT_OGG | SF_FORMAT_OPUS)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (examinar, mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
