// The same audio gives the same sound whatever blocks the host cuts it into
// and wherever in the stream it starts, with the compensation on: a mix may
// not change when it is bounced at another buffer size or a region is nudged.

#include "Banco.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace id = fervox::idParam;
constexpr double fs = 48000.0;

// Bass, a bright tone and drum-like bursts, so the compensation keeps moving.
banco::Senal musica (int muestras)
{
    return banco::generar (2, muestras,
                           [] (int ch, int i)
                           {
                               const double t = i / fs;
                               const double golpe = std::exp (-30.0 * std::fmod (t, 0.25));
                               const double envolvente = 0.15 + 0.8 * golpe;
                               return (float) (envolvente * (0.6 * std::sin (2.0 * M_PI * 55.0 * t + ch) +
                                                             0.3 * std::sin (2.0 * M_PI * 1870.0 * t)));
                           });
}

// A host's run: blocks of the given lengths, in turn, from a fresh instance
// prepared for the longest of them. The parameters are held at non-default
// values that use every stage; the compensation is on.
banco::Senal procesarEn (const banco::Senal& entrada, const std::vector<int>& longitudes)
{
    Procesador p;
    const int maximo = *std::max_element (longitudes.begin(), longitudes.end());
    banco::fijar (p, id::drive, 20.0f);
    banco::fijar (p, id::caracter, 70.0f);
    banco::fijar (p, id::mezcla, 85.0f);
    banco::fijar (p, id::salida, -2.0f);
    banco::preparar (p, 2, fs, maximo);
    return fervox::procesarEnBloques (p, entrada, { longitudes });
}

// The largest difference between two signals from `desde` on, in dB of full scale.
float diferenciaDb (const banco::Senal& a, const banco::Senal& b, int desdeA = 0, int desdeB = 0)
{
    float peor = 0.0f;
    for (size_t ch = 0; ch < a.size(); ++ch)
        for (size_t i = 0; i + (size_t) desdeA < a[ch].size() && i + (size_t) desdeB < b[ch].size(); ++i)
            peor = std::max (peor, std::abs (a[ch][i + (size_t) desdeA] - b[ch][i + (size_t) desdeB]));
    return 20.0f * std::log10 (std::max (peor, 1e-30f));
}

TEST (Invariancia, EveryBlockSizeGivesTheSameOutput)
{
    const auto entrada = musica (96000);
    const auto referencia = procesarEn (entrada, { 512 });

    juce::Random azar (2024);
    std::vector<int> aleatorias;
    for (int k = 0; k < 400; ++k)
        aleatorias.push_back (azar.nextInt (1025));
    aleatorias.push_back (1024);

    const std::vector<std::vector<int>> casos = {
        { 1 }, { 7 }, { 32 }, { 64 }, { 256 }, { 1000 }, { 4096 }, aleatorias
    };
    for (const auto& longitudes : casos)
    {
        SCOPED_TRACE (longitudes.size() == 1 ? std::to_string (longitudes[0]) : "random sizes");
        EXPECT_LT (diferenciaDb (procesarEn (entrada, longitudes), referencia), -120.0f);
    }
}

TEST (Invariancia, SilenceInFrontOnlyDelaysTheOutput)
{
    // Every run starts with 30 ms of silence, past the fade-in of a fresh
    // instance; then `delante` more samples of silence, then the music.
    constexpr int arranque = 1440;
    const auto musicaSola = musica (72000);
    const auto conSilencio = [&] (int delante)
    {
        banco::Senal s (2, std::vector<float> ((size_t) (arranque + delante), 0.0f));
        for (int ch = 0; ch < 2; ++ch)
            s[(size_t) ch].insert (s[(size_t) ch].end(), musicaSola[(size_t) ch].begin(),
                                   musicaSola[(size_t) ch].end());
        return s;
    };
    const auto referencia = procesarEn (conSilencio (0), { 512 });
    for (int delante : { 1, 100, 1000, 4801 })
    {
        SCOPED_TRACE (delante);
        EXPECT_LT (diferenciaDb (procesarEn (conSilencio (delante), { 512 }), referencia, delante, 0), -100.0f);
    }
}

TEST (Invariancia, CompensationFollowsALevelChangeInAboutFiftyMilliseconds)
{
    // A steady tone whose drive jumps from 6 to 24 dB: the processed part's
    // level jumps, and the compensation follows it per sample, about 63 % of
    // the way in 50 ms, all of it within a few times that.
    Procesador p;
    banco::neutro (p);
    banco::fijar (p, id::compensar, 1.0f);
    banco::fijar (p, id::caracter, 50.0f);
    banco::fijar (p, id::drive, 6.0f);
    banco::preparar (p, 2, fs, 480);
    const auto tono =
        banco::generar (2, 480, [] (int, int i) { return 0.3f * (float) std::sin (2.0 * M_PI * 441.0 * i / fs); });
    for (int k = 0; k < 100; ++k)
        banco::procesar (p, tono, 480);
    const float antes = p.compensacionDb.load();

    banco::fijar (p, id::drive, 24.0f);
    std::vector<float> lecturas; // each 10 ms
    for (int k = 0; k < 100; ++k)
    {
        banco::procesar (p, tono, 480);
        lecturas.push_back (p.compensacionDb.load());
    }
    const float despues = lecturas.back();
    ASSERT_LT (despues, antes - 6.0f) << "more drive, less gain";
    const auto fraccion = [&] (int k) { return (lecturas[(size_t) k - 1] - antes) / (despues - antes); };
    EXPECT_GT (fraccion (5), 0.4f); // 50 ms
    EXPECT_LT (fraccion (5), 0.8f);
    EXPECT_GT (fraccion (25), 0.98f); // 250 ms
}
} // namespace
