// The processor at every oversampling factor: the same latency, the same
// sound whatever the blocks, less aliasing at each step up, and a change of
// factor while audio runs that allocates nothing and makes no click.

#include "Asignaciones.h"
#include "Banco.h"
#include "Plegado.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
namespace id = fervox::idParam;
constexpr int factores[] = { 4, 8, 16, 32 };

// The largest difference between two signals from `desde` on, in dB of full scale.
float diferenciaDb (const banco::Senal& a, const banco::Senal& b, size_t desde = 0)
{
    float peor = 0.0f;
    for (size_t ch = 0; ch < a.size(); ++ch)
        for (size_t i = desde; i < a[ch].size(); ++i)
            peor = std::max (peor, std::abs (a[ch][i] - b[ch][i]));
    return juce::Decibels::gainToDecibels (peor, -400.0f);
}

banco::Senal musica (int muestras, double fs)
{
    return banco::generar (2, muestras,
                           [fs] (int ch, int i)
                           {
                               const double t = i / fs, golpe = std::exp (-30.0 * std::fmod (t, 0.25));
                               return (float) ((0.15 + 0.8 * golpe) * (0.6 * std::sin (2.0 * M_PI * 55.0 * t + ch) +
                                                                       0.3 * std::sin (2.0 * M_PI * 1870.0 * t)));
                           });
}

banco::Senal procesarA (int factor, const banco::Senal& entrada, const std::vector<int>& bloques, double fs)
{
    Procesador p;
    banco::fijar (p, fervox::idParam::calidad, (float) factor);
    banco::fijar (p, id::drive, 20.0f);
    banco::fijar (p, id::caracter, 70.0f);
    banco::fijar (p, id::mezcla, 85.0f);
    banco::preparar (p, 2, fs, *std::max_element (bloques.begin(), bloques.end()));
    EXPECT_EQ (p.getLatencySamples(), banco::latencia);
    EXPECT_EQ (p.factorEnUso(), factor);
    return fervox::procesarEnBloques (p, entrada, fervox::Troceo { bloques });
}

TEST (Factores, EveryFactorHasTheLatencyAndSoundsTheSameInAnyBlocksAndWhereverItStarts)
{
    // The music after silence (past a fresh instance's fade-in), and the same
    // with more silence in front.
    constexpr double fs = 48000.0;
    constexpr int silencio = 4800, delante = 777;
    auto entrada = musica (24000, fs);
    for (auto& canal : entrada)
        canal.insert (canal.begin(), silencio, 0.0f);
    auto tarde = entrada;
    for (auto& canal : tarde)
        canal.insert (canal.begin(), delante, 0.0f);
    for (const int factor : factores)
    {
        SCOPED_TRACE (juce::String (factor) + "x");
        const auto referencia = procesarA (factor, entrada, { 512 }, fs);
        EXPECT_LT (diferenciaDb (procesarA (factor, entrada, { 64, 1, 333, 7, 1024 }, fs), referencia), -120.0f);
        auto desplazada = procesarA (factor, tarde, { 512 }, fs);
        for (auto& canal : desplazada)
            canal.erase (canal.begin(), canal.begin() + delante);
        EXPECT_LT (diferenciaDb (desplazada, referencia, silencio), -100.0f);
    }
}

// The hardest case through the whole processor: a 14983 Hz tone at -6 dBFS,
// 44.1 kHz, drive 30 into the clip character, compensation and ceiling off;
// what folds back below 16 kHz.
double plegadoDbc (int factor)
{
    constexpr double fs = 44100.0, tono = 14983.0;
    constexpr int antes = 8192, largo = 1 << 16;
    Procesador p;
    banco::fijar (p, fervox::idParam::calidad, (float) factor);
    banco::neutro (p);
    banco::fijar (p, id::drive, 30.0f);
    banco::fijar (p, id::caracter, 94.0f);
    banco::preparar (p, 1, fs, 512);
    const auto entrada = banco::generar (
        1, antes + largo, [] (int, int i) { return 0.5f * (float) std::sin (2.0 * M_PI * tono * i / fs); });
    const auto y = banco::procesar (p, entrada, 512)[0];

    return prueba::plegadoDbc (y, antes, fs, tono, 16000.0);
}

TEST (Factores, EachStepUpFoldsLessBackAndThirtyTwoTimesLessThanMinus60Dbc)
{
    double anterior = 0.0;
    for (const int factor : factores)
    {
        const double dbc = plegadoDbc (factor);
        SCOPED_TRACE (juce::String (factor) + "x: " + juce::String (dbc, 1) + " dBc");
        EXPECT_LT (dbc, anterior - 3.0);
        anterior = dbc;
    }
    EXPECT_LT (anterior, -60.0);
}

// A steady tone at a clean setting (drive 0 dB into the clip, which it never
// reaches) while the factor moves through every other and back: no block
// allocates, the factor heard follows, and the output stays on the tone as
// 4x plays it, to within the filters' pass-band ripple: a path heard before
// its filters had filled, or a cut between paths, would be a click far above it.
TEST (Factores, ChangingTheFactorWhileAudioRunsAllocatesNothingAndMakesNoClick)
{
    constexpr double fs = 48000.0;
    constexpr int bloque = 256, bloques = 400;
    const auto tono = banco::generar (2, bloque * bloques,
                                      [] (int ch, int i)
                                      { return 0.5f * (float) std::sin (2.0 * M_PI * (997.0 + 100 * ch) * i / fs); });
    Procesador fijo, movido;
    for (auto* p : { &fijo, &movido })
    {
        banco::neutro (*p);
        banco::preparar (*p, 2, fs, bloque);
    }
    const auto referencia = banco::procesar (fijo, tono, bloque);

    const int pedidos[] = { 32, 8, 16, 4, 16, 32, 4 };
    banco::Senal salida (2, std::vector<float> (tono[0].size()));
    juce::AudioBuffer<float> buffer (2, bloque);
    juce::MidiBuffer midi;
    int vistos = 0, anterior = movido.factorEnUso();
    for (int k = 0; k < bloques; ++k)
    {
        if (k % 50 == 10 && k / 50 < (int) std::size (pedidos))
            banco::fijar (movido, id::calidad, (float) pedidos[k / 50]);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, tono[(size_t) ch].data() + k * bloque, bloque);
        ASSERT_EQ (asignaciones::contar ([&] { movido.processBlock (buffer, midi); }), 0) << "block " << k;
        EXPECT_EQ (movido.getLatencySamples(), banco::latencia);
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (buffer.getReadPointer (ch), bloque, salida[(size_t) ch].begin() + k * bloque);
        vistos += movido.factorEnUso() != anterior;
        anterior = movido.factorEnUso();
    }
    EXPECT_EQ (vistos, (int) std::size (pedidos));
    EXPECT_EQ (movido.factorEnUso(), 4);
    EXPECT_LT (diferenciaDb (salida, referencia, 4096), -80.0f);
}
} // namespace
