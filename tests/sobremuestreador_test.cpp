// The project's oversampler against the framework's filters, which it must
// reproduce: the same samples on the way up, and on the way down the same
// samples as the framework's filters fed the curve's output through a plain
// delay that makes the whole latency, to within float rounding (-120 dB of
// full scale). Every kernel set the processor can run here is checked.

#include "DisenoKaiser.h"
#include "MarcoAlineado.h"
#include "dsp/Nucleos.h"
#include "dsp/Sobremuestreador.h"
#include "dsp/TapsMediaBanda.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
constexpr float tolerancia = 1.0e-6f; // -120 dB of full scale

using Generador = std::function<float (int canal, int i, double fs)>;

struct Senal
{
    const char* nombre;
    Generador f;
};

float seno (double hz, int i, double fs, float amplitud = 0.9f)
{
    return amplitud * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / fs);
}

const std::vector<Senal>& senales()
{
    static const std::vector<Senal> lista {
        { "ruido",
          [] (int ch, int i, double)
          {
              juce::Random azar ((juce::int64) (i * 2 + ch) * 7919 + 1);
              return azar.nextFloat() * 2.0f - 1.0f;
          } },
        // Just inside and just beyond the edges of the filters' pass bands.
        { "seno cerca de Nyquist",
          [] (int ch, int i, double fs) { return seno (fs * (ch == 0 ? 0.47 : 0.499), i, fs); } },
        { "seno en la transicion",
          [] (int ch, int i, double fs) { return seno (fs * (ch == 0 ? 0.5125 : 0.53), i, fs); } },
        { "seno grave", [] (int, int i, double fs) { return seno (20.0, i, fs, 1.0f); } },
        { "impulsos", [] (int ch, int i, double) { return i % 397 == 3 + ch ? 1.0f : (i % 211 == 0 ? -1.0f : 0.0f); } },
    };
    return lista;
}

// What the loop does between up and down: a non-linearity, so the down
// filters see content across the whole oversampled band.
float doblar (float x)
{
    return std::tanh (3.0f * x);
}

struct Diferencias
{
    float alto = 0.0f, bajo = 0.0f;
};

// Runs both oversamplers over `total` samples in blocks cycling through
// `bloques`, returning the largest difference at 4x and at the host rate.
Diferencias comparar (fervox::Sobremuestreador& propio, MarcoAlineado& marco, const Senal& senal, double fs,
                      int canales, const std::vector<int>& bloques, int total)
{
    Diferencias d;
    const int maximo = *std::max_element (bloques.begin(), bloques.end());
    juce::AudioBuffer<float> a (canales, maximo), b (canales, maximo);
    int inicio = 0;
    for (size_t vuelta = 0; inicio < total; ++vuelta)
    {
        const int n = std::min (bloques[vuelta % bloques.size()], total - inicio);
        a.setSize (canales, n, false, false, true);
        b.setSize (canales, n, false, false, true);
        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < n; ++i)
                a.setSample (ch, i, senal.f (ch, inicio + i, fs));
        b.makeCopyOf (a, true);

        juce::dsp::AudioBlock<float> bloqueMarco (b);
        auto altoMarco = marco.os.processSamplesUp (bloqueMarco);
        float* const* altoPropio = propio.subir (a.getArrayOfReadPointers(), n);
        for (int ch = 0; ch < canales; ++ch)
            for (int m = 0; m < 4 * n; ++m)
            {
                float& x = altoMarco.getChannelPointer ((size_t) ch)[m];
                d.alto = std::max (d.alto, std::abs (altoPropio[ch][m] - x));
                x = doblar (x);
                altoPropio[ch][m] = doblar (altoPropio[ch][m]);
            }
        marco.retrasar (altoMarco);
        marco.os.processSamplesDown (bloqueMarco);
        propio.bajar (a.getArrayOfWritePointers(), n);

        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < n; ++i)
                d.bajo = std::max (d.bajo, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        inicio += n;
    }
    return d;
}

std::unique_ptr<MarcoAlineado> deReferencia (int canales, int bloque)
{
    return std::make_unique<MarcoAlineado> (canales, bloque);
}

// The latency the framework reports with integer latency asked for, as hosts
// have always been told it.
TEST (Sobremuestreador, ReportsTheFrameworksWholeLatencyOfSixtyOneSamples)
{
    for (const int canales : { 1, 2 })
        for (const int bloque : { 1, 32, 512, 4096 })
        {
            fervox::Sobremuestreador propio (canales, bloque, 4);
            juce::dsp::Oversampling<float> entero (
                (size_t) canales, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
            entero.initProcessing ((size_t) bloque);
            EXPECT_EQ (propio.getLatencia(), entero.getLatencyInSamples());
            EXPECT_EQ (propio.getLatencia(), 61.0f);
            EXPECT_EQ (propio.getNumCanales(), canales);
        }
}

// The stored taps are the framework's design for their settings, bit for bit.
// The stored taps are their design: the framework's equiripple one, bit for
// bit, or the short stages' windowed sinc, to the float rounding of its double
// arithmetic on any system.
TEST (Sobremuestreador, StoredTapsAreTheirDesign)
{
    namespace t = fervox::tapsmediabanda;
    for (const auto* diseno : { &t::subida1, &t::bajada1, &t::subida2, &t::bajada2 })
    {
        SCOPED_TRACE (juce::String (diseno->anchoTransicion) + ", " + juce::String (diseno->atenuacionDb) + " dB");
        const auto coef = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (
            diseno->anchoTransicion, diseno->atenuacionDb);
        ASSERT_EQ ((int) coef->getFilterOrder() + 1, diseno->numero);
        EXPECT_EQ (std::memcmp (coef->getRawCoefficients(), diseno->taps, sizeof (float) * (size_t) diseno->numero), 0);
    }
    for (const auto* diseno : { &t::corta4, &t::corta8, &t::corta16, &t::corta32 })
    {
        SCOPED_TRACE (juce::String (diseno->numero) + " taps, beta " + juce::String (diseno->betaKaiser));
        const auto taps = prueba::mediaBandaKaiser (diseno->numero, diseno->betaKaiser);
        for (int i = 0; i < diseno->numero; ++i)
            EXPECT_NEAR (diseno->taps[i], taps[(size_t) i], std::abs (taps[(size_t) i]) * 1.2e-7f) << i;
    }
}

// Every signal at every rate, mono and stereo, in odd block sizes; then both
// are made again for another block size (re-preparing) and must still agree.
TEST (Sobremuestreador, MatchesTheFrameworksOversamplerSampleForSample)
{
    struct Caso
    {
        double fs;
        int canales;
        std::vector<int> bloques;
    };
    const std::vector<Caso> casos { { 44100.0, 2, { 512, 1, 7, 333, 64, 511 } },
                                    { 48000.0, 1, { 97, 3, 255, 13 } },
                                    { 96000.0, 2, { 1001, 17, 5 } } };

    for (const auto* nucleos : fervox::nucleos::comprobables())
        for (const auto& caso : casos)
            for (const auto& senal : senales())
            {
                SCOPED_TRACE (juce::String (nucleos->nombre) + " " + senal.nombre + " " + juce::String (caso.fs) +
                              " Hz, " + juce::String (caso.canales) + " ch");
                const int maximo = *std::max_element (caso.bloques.begin(), caso.bloques.end());
                auto propio = std::make_unique<fervox::Sobremuestreador> (caso.canales, maximo, 4, *nucleos);
                auto marco = deReferencia (caso.canales, maximo);
                auto d = comparar (*propio, *marco, senal, caso.fs, caso.canales, caso.bloques, 6000);
                EXPECT_LT (d.alto, tolerancia);
                EXPECT_LT (d.bajo, tolerancia);

                // Re-preparing for a smaller block: a fresh start on both sides.
                propio = std::make_unique<fervox::Sobremuestreador> (caso.canales, 64, 4, *nucleos);
                marco = deReferencia (caso.canales, 64);
                d = comparar (*propio, *marco, senal, caso.fs, caso.canales, { 64, 9, 31 }, 3000);
                EXPECT_LT (d.alto, tolerancia);
                EXPECT_LT (d.bajo, tolerancia);
            }
}

TEST (Sobremuestreador, ResetClearsEveryFilterMemory)
{
    for (const auto* nucleos : fervox::nucleos::comprobables())
    {
        SCOPED_TRACE (nucleos->nombre);
        fervox::Sobremuestreador propio (2, 128, 4, *nucleos);
        auto marco = deReferencia (2, 128);
        comparar (propio, *marco, senales()[0], 48000.0, 2, { 128 }, 1000);
        propio.reiniciar();
        marco->reset();
        const auto d = comparar (propio, *marco, senales()[1], 48000.0, 2, { 100, 28 }, 2000);
        EXPECT_LT (d.alto, tolerancia);
        EXPECT_LT (d.bajo, tolerancia);
    }
}

// What every factor does to the audio band: up to 0.44 of the host rate
// (where the 4x filters' pass band ends) the path is flat as 4x is. (What
// each folds back, the processor's tests measure.)
constexpr int factores[] = { 4, 8, 16, 32 };

// The level, in dB, of the path with nothing between its halves, at `bins`
// frequencies from 0 to `hasta` of the host rate.
std::vector<double> respuestaDb (int factor, int bins, double hasta)
{
    constexpr int largo = 256;
    fervox::Sobremuestreador s (1, largo, factor);
    std::vector<float> x (largo, 0.0f);
    x[0] = 1.0f;
    const float* entrada[] = { x.data() };
    float* salida[] = { x.data() };
    s.subir (entrada, largo);
    s.bajar (salida, largo);
    std::vector<double> db;
    for (int b = 0; b <= bins; ++b)
    {
        std::complex<double> suma = 0.0;
        for (int i = 0; i < largo; ++i)
            suma += (double) x[(size_t) i] *
                    std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hasta * b / bins * i);
        db.push_back (20.0 * std::log10 (std::abs (suma)));
    }
    return db;
}

TEST (Sobremuestreador, EveryFactorIsFlatAsFourTimesAcrossTheBand)
{
    for (const int factor : factores)
    {
        SCOPED_TRACE (juce::String (factor) + "x");
        const auto db = respuestaDb (factor, 440, 0.44);
        EXPECT_LT (std::abs (*std::min_element (db.begin(), db.end())), 0.011);
        EXPECT_LT (std::abs (*std::max_element (db.begin(), db.end())), 0.011);
    }
}

} // namespace
