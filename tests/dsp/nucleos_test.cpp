// The per-sample kernels around the oversampled core against plain sequential
// references, for every kernel set this processor can run: the first-order
// recursion (DC blocker, level followers), input cleaning, the compensation's
// level detectors, ramp steps, and the mix and finish stage.

#include "Ruido.h"
#include "dsp/Nucleos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using fervox::nucleos::Funciones;
using fervox::terminacion::Mezcla;
using fervox::terminacion::Salida;

using prueba::ruido;

// Lengths around every vector width, and one past a typical block.
const int longitudes[] = { 0, 1, 3, 4, 7, 8, 9, 16, 63, 515 };

struct CasoRecursion
{
    const char* nombre;
    double c;
};

// Where the environment's FERVOX_NUCLEO_MAS_ANCHO names the widest set the
// processor has (avx512, avx2), the audio path runs on it and the tests below
// check it: so an emulator or an operating system that hid the wider
// registers would not pass for tested.
TEST (Nucleos, TheWidestSetTheProcessorHasRunsAndIsChecked)
{
    const char* esperado = std::getenv ("FERVOX_NUCLEO_MAS_ANCHO");
    if (esperado == nullptr || *esperado == '\0')
        GTEST_SKIP() << "FERVOX_NUCLEO_MAS_ANCHO not set";
    EXPECT_STREQ (fervox::nucleos::mejores().nombre, esperado);
    const auto& lista = fervox::nucleos::comprobables();
    EXPECT_TRUE (std::any_of (lista.begin(), lista.end(),
                              [&] (const Funciones* k) { return std::strcmp (k->nombre, esperado) == 0; }));
}

TEST (Nucleos, FirstOrderRecursionMatchesTheSampleBySampleLoop)
{
    const CasoRecursion casos[] = {
        { "DC blocker at 44.1 kHz", std::exp (-2.0 * 3.141592653589793 * 8.0 / 44100.0) },
        { "negative pole", -0.2360679 },
        { "fast decay", 0.5 },
        { "no memory", 0.0 },
    };
    for (const auto* k : fervox::nucleos::comprobables())
        for (const auto& caso : casos)
            for (const int n : longitudes)
            {
                SCOPED_TRACE (std::string (k->nombre) + " " + caso.nombre + " n = " + std::to_string (n));
                const auto u = ruido (n, n + 1);
                const auto tabla = fervox::primerorden::Tabla::para (caso.c);
                std::vector<float> y ((size_t) n);
                double estado = 0.75;
                k->primerOrden (u.data(), y.data(), n, tabla, estado);

                double esperado = 0.75;
                for (int i = 0; i < n; ++i)
                {
                    // The pole as the table was made from it, in double: the
                    // memory between vectors keeps it that precisely.
                    esperado = caso.c * esperado + u[(size_t) i];
                    // The sums round in another order than the loop: a few units
                    // in the last place of the running value, which reaches
                    // about 30 for the blocker's pole.
                    ASSERT_NEAR (y[(size_t) i], esperado, 2e-6 * std::max (1.0, std::abs (esperado))) << i;
                }
                // The memory carries on from the last output (kept more
                // precisely than the output itself).
                EXPECT_NEAR (estado, esperado, 2e-6 * std::max (1.0, std::abs (esperado)));
            }
}

TEST (Nucleos, CleaningSilencesNonFiniteSamplesLimitsHugeOnesAndKeepsACopyAndTheWeightedPeak)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float entrada[] = { 0.5f,    -0.25f, std::numeric_limits<float>::quiet_NaN(),
                              inf,     -inf,   3.0e7f,
                              -2.0e9f, -0.75f, 1.0e-40f,
                              -0.0f,   0.125f };
    const float esperado[] = { 0.5f, -0.25f, 0.0f, 0.0f, 0.0f, 1.0e6f, -1.0e6f, -0.75f, 1.0e-40f, -0.0f, 0.125f };
    constexpr int n = (int) std::size (entrada);
    for (const auto* k : fervox::nucleos::comprobables())
        for (const int desde : { 0, 2, 5 }) // every sample in a vector and in a tail
        {
            SCOPED_TRACE (std::string (k->nombre) + " from " + std::to_string (desde));
            std::vector<float> x (entrada + desde, entrada + n), copia (x.size(), 99.0f), caida (x.size());
            for (size_t i = 0; i < x.size(); ++i)
                caida[i] = 0.5f + 0.05f * (float) i; // the peak's weights, rising to the end
            const float pico = k->limpiar (x.data(), copia.data(), (int) x.size(), caida.data());
            float picoEsperado = 0.0f;
            for (size_t i = 0; i < x.size(); ++i)
            {
                EXPECT_EQ (x[i], esperado[(size_t) desde + i]) << i;
                EXPECT_EQ (copia[i], x[i]) << i;
                picoEsperado = std::max (picoEsperado, std::abs (x[i]) * caida[i]);
            }
            EXPECT_EQ (pico, picoEsperado);
        }
}

TEST (Nucleos, CompensationDetectorsAndFollowerMatchTheSampleBySampleLoops)
{
    // A level detector (weighted squares, smoothed) and the gain following
    // the limited square root of two levels' ratio, against the plain loops
    // with their memories in double; across two calls, so the memories carry.
    constexpr float minimo = 0.05f, maximo = 4.0f;
    const auto tablaNivel = fervox::primerorden::Tabla::para (0.998),
               tablaGanancia = fervox::primerorden::Tabla::para (0.9996);
    for (const auto* k : fervox::nucleos::comprobables())
        for (const int n : longitudes)
        {
            SCOPED_TRACE (std::string (k->nombre) + " n = " + std::to_string (n));
            const auto x = ruido (2 * n, 7 * n + 3);
            std::vector<float> e ((size_t) (2 * n));
            double memoria = 0.25, esperada = 0.25;
            float menor = std::numeric_limits<float>::max();
            for (const int desde : { 0, n })
            {
                const float menorEscrito =
                    k->nivel (x.data() + desde, e.data() + desde, n, 0.002f, tablaNivel, memoria);
                float menorVisto = std::numeric_limits<float>::max();
                for (int i = desde; i < desde + n; ++i)
                {
                    esperada =
                        tablaNivel.potenciaExacta[0] * esperada + (double) (0.002f * (x[(size_t) i] * x[(size_t) i]));
                    ASSERT_NEAR (e[(size_t) i], esperada, 1e-6 * esperada) << i;
                    menorVisto = std::min (menorVisto, e[(size_t) i]);
                }
                EXPECT_EQ (menorEscrito, menorVisto);
                menor = std::min (menor, menorVisto);
            }

            // Levels whose ratio moves smoothly below, inside and above the limits.
            std::vector<float> h ((size_t) (2 * n)), g ((size_t) (2 * n));
            for (int i = 0; i < 2 * n; ++i)
                h[(size_t) i] = e[(size_t) i] * (0.04f + 15.0f * (1.0f + std::sin ((float) i / 40.0f)));
            double distancia = 0.3, ganancia = 1.3;
            float anterior = 1.0f;
            for (const int desde : { 0, n })
            {
                k->seguirObjetivo (e.data() + desde, h.data() + desde, g.data() + desde, n, minimo, maximo,
                                   tablaGanancia, distancia, anterior);
                for (int i = desde; i < desde + n; ++i)
                {
                    const float r = std::clamp (std::sqrt (e[(size_t) i] / h[(size_t) i]), minimo, maximo);
                    ganancia = tablaGanancia.potenciaExacta[0] * ganancia + (1.0 - tablaGanancia.potenciaExacta[0]) * r;
                    ASSERT_NEAR (g[(size_t) i], ganancia, 1e-5) << i;
                }
                if (n > 0)
                {
                    EXPECT_EQ (anterior,
                               std::clamp (std::sqrt (e[(size_t) (desde + n - 1)] / h[(size_t) (desde + n - 1)]),
                                           minimo, maximo));
                }
            }

            // A target at rest on the gain keeps it there exactly.
            const std::vector<float> iguales ((size_t) n, 0.5f);
            std::vector<float> quieta ((size_t) n, -1.0f);
            double nada = 0.0;
            float dos = 2.0f;
            k->seguirObjetivo (iguales.data(), std::vector<float> ((size_t) n, 0.125f).data(), quieta.data(), n, minimo,
                               maximo, tablaGanancia, nada, dos);
            for (const float v : quieta)
                ASSERT_EQ (v, 2.0f);
        }
}

// A ramp's steps written a vector at a time are the plain expression's
// numbers exactly, so a ramp reads the same whichever set runs it.
TEST (Nucleos, RampStepsAreThePlainExpressionBitForBit)
{
    const struct
    {
        float desde, hasta;
        int pasos;
        int primero;
    } rampas[] = {
        { 1.0f, 0.5f, 2400, 1 }, { -3.0f, 7.25f, 1440, 1 }, { 0.707f, 0.7071f, 4800, 1 }, { 0.25f, 1.0f, 9600, 7013 }
    };
    for (const auto* k : fervox::nucleos::comprobables())
        for (const auto& r : rampas)
            for (const int n : longitudes)
            {
                SCOPED_TRACE (std::string (k->nombre) + " n = " + std::to_string (n));
                const float paso = (r.hasta - r.desde) / (float) r.pasos;
                std::vector<float> esperada ((size_t) n + 1), escrita ((size_t) n + 1, -1.0f);
                for (int j = 0; j < n; ++j)
                    esperada[(size_t) j] = r.desde + paso * (float) (r.primero + j);
                k->escalones (escrita.data(), n, r.desde, paso, r.primero);
                esperada[(size_t) n] = -1.0f; // nothing past n is written
                EXPECT_EQ (std::memcmp (esperada.data(), escrita.data(), esperada.size() * sizeof (float)), 0);
            }
}

// The mix, then the DC blocker, the output gain and the ceiling, written out
// one sample at a time; the blocker's memory in double, since its pole at
// 0.999 lets the float rounding of any evaluation order wander by about a
// millionth.
struct Final
{
    float xPrevio = 0.0f;
    double yPrevio = 0.0;

    float pasar (float humedo, float seco, float humedad, float comp, float c, float g, bool techo)
    {
        const float x = humedo * humedad * comp + seco * (1.0f - humedad);
        yPrevio = c * yPrevio + (double) (x - xPrevio);
        xPrevio = x;
        const auto salida = (float) (yPrevio * g);
        return techo ? std::clamp (salida, -1.0f, 1.0f) : salida;
    }
};

TEST (Nucleos, MixAndFinishMatchTheSampleBySampleStageAcrossBlocks)
{
    const float c = (float) std::exp (-2.0 * 3.141592653589793 * 8.0 / 48000.0);
    const auto tabla = fervox::primerorden::Tabla::para (c);
    // The full mix and gain, and the short paths for a fully wet mix and a
    // unity gain, which must give what the full expression gives there.
    const struct
    {
        const char* nombre;
        bool todoHumedo, gananciaUnidad;
    } caminos[] = { { "mix and gain", false, false },
                    { "fully wet", true, false },
                    { "unity gain", false, true },
                    { "fully wet, unity gain", true, true } };
    for (const auto* k : fervox::nucleos::comprobables())
        for (const auto& camino : caminos)
            for (const bool techo : { false, true })
            {
                SCOPED_TRACE (std::string (k->nombre) + ", " + camino.nombre +
                              (techo ? ", with ceiling" : ", without ceiling"));
                constexpr int total = 700;
                auto humedo = ruido (total, 1), seco = ruido (total, 2);
                std::vector<float> humedad ((size_t) total), comp ((size_t) total), g ((size_t) total),
                    caida ((size_t) total);
                for (size_t i = 0; i < (size_t) total; ++i)
                {
                    caida[i] = 0.25f + 0.75f * (float) (i % 97) / 96; // the peak's weights
                    humedad[i] = camino.todoHumedo ? 1.0f : (float) i / total;
                    comp[i] = 0.5f + (float) i / total;
                    g[i] = camino.gananciaUnidad ? 1.0f
                                                 : 3.0f - 2.0f * (float) i / total; // a hot start, so the ceiling acts
                }

                Final referencia;
                std::vector<float> esperada ((size_t) total);
                for (size_t i = 0; i < (size_t) total; ++i)
                    esperada[i] = referencia.pasar (humedo[i], seco[i], humedad[i], comp[i], c, g[i], techo);

                // Blocks of uneven sizes carry the blocker's memory across.
                std::vector<float> u ((size_t) total);
                fervox::terminacion::MemoriaDc memoria;
                int i = 0;
                for (const int bloque : { 1, 8, 13, 64, 200, 414 })
                {
                    // What a short path does not read stays null.
                    float* h = humedo.data() + i;
                    fervox::terminacion::Entradas entradas;
                    entradas.humedo = h;
                    entradas.n = bloque;
                    entradas.mezcla = camino.todoHumedo ? Mezcla::todoHumeda : Mezcla::paralela;
                    entradas.seco = camino.todoHumedo ? nullptr : seco.data() + i;
                    entradas.humedad = camino.todoHumedo ? nullptr : humedad.data() + i;
                    entradas.compensacion = comp.data() + i;
                    entradas.salida = camino.gananciaUnidad ? Salida::unidad : Salida::conGanancia;
                    entradas.ganancia = camino.gananciaUnidad ? nullptr : g.data() + i;
                    entradas.techo = techo;
                    entradas.caida = caida.data() + i;
                    entradas.diferencias = u.data();
                    entradas.dc = &tabla;
                    entradas.memoria = &memoria;
                    const float pico = k->terminar (entradas);
                    float picoEsperado = 0.0f;
                    for (int j = 0; j < bloque; ++j)
                    {
                        ASSERT_NEAR (h[j], esperada[(size_t) (i + j)], 2e-6f * g[(size_t) (i + j)]) << i + j;
                        picoEsperado = std::max (picoEsperado, std::abs (h[j]) * caida[(size_t) (i + j)]);
                    }
                    EXPECT_EQ (pico, picoEsperado);
                    i += bloque;
                }
                ASSERT_EQ (i, total);
            }
}

// The fully wet and unity-gain paths against the full expression given a mix
// of exactly 1 and a gain of exactly 1: equal sample for sample, so a mix or
// gain ramp that ends on those values leaves no seam.
TEST (Nucleos, ShortMixAndGainPathsGiveTheFullExpressionsNumbers)
{
    const auto tabla = fervox::primerorden::Tabla::para (0.999);
    constexpr int n = 333;
    const auto seco = ruido (n, 5), comp = ruido (n, 6);
    const std::vector<float> unos ((size_t) n, 1.0f);
    for (const auto* k : fervox::nucleos::comprobables())
        for (const bool techo : { false, true })
        {
            SCOPED_TRACE (std::string (k->nombre) + (techo ? ", with ceiling" : ", without ceiling"));
            auto completo = ruido (n, 4), corto = completo;
            std::vector<float> u ((size_t) n);
            fervox::terminacion::MemoriaDc memoria1 { 0.1f, -0.2 }, memoria2 = memoria1;
            fervox::terminacion::Entradas entradas;
            entradas.humedo = completo.data();
            entradas.n = n;
            entradas.mezcla = Mezcla::paralela;
            entradas.seco = seco.data();
            entradas.humedad = unos.data();
            entradas.compensacion = comp.data();
            entradas.salida = Salida::conGanancia;
            entradas.ganancia = unos.data();
            entradas.techo = techo;
            entradas.caida = unos.data();
            entradas.diferencias = u.data();
            entradas.dc = &tabla;
            entradas.memoria = &memoria1;
            k->terminar (entradas);

            // The short paths, with what they do not read null.
            entradas.humedo = corto.data();
            entradas.mezcla = Mezcla::todoHumeda;
            entradas.seco = entradas.humedad = nullptr;
            entradas.salida = Salida::unidad;
            entradas.ganancia = nullptr;
            entradas.memoria = &memoria2;
            k->terminar (entradas);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (corto[(size_t) i], completo[(size_t) i]) << i;
            EXPECT_EQ (memoria1.entrada, memoria2.entrada);
            EXPECT_EQ (memoria1.salida, memoria2.salida);
        }
}
} // namespace

// The ceiling's passes: the excess of g x (+ h d) beyond full scale, the
// output with an excess taken away, and the largest magnitude, against the
// plain loops, on samples inside, at and beyond full scale, in vectors and tails.
TEST (Nucleos, CeilingPassesMatchThePlainLoops)
{
    const float x[] = { 0.5f, -0.9f, 1.0f, -1.0f, 1.2f, -2.5f, 0.0f, 0.999f, -1.0001f, 3.0f, -0.3f, 0.7f, 1.5f };
    const float d[] = { 0.1f, 0.2f, -0.3f, 0.4f, -0.5f, 0.6f, 0.7f, -0.8f, 0.9f, -1.0f, 1.1f, -1.2f, 1.3f };
    constexpr int n = (int) std::size (x);
    std::vector<float> g (n), h (n);
    for (int i = 0; i < n; ++i)
    {
        g[(size_t) i] = 0.8f + 0.05f * (float) i;
        h[(size_t) i] = 0.5f - 0.03f * (float) i;
    }
    for (const auto* k : fervox::nucleos::comprobables())
        for (const bool conSeco : { false, true })
            for (const int desde : { 0, 3, 6 })
            {
                SCOPED_TRACE (std::string (k->nombre) + (conSeco ? " with dry" : "") + " from " +
                              std::to_string (desde));
                const int m = n - desde;
                std::vector<float> e ((size_t) m, 99.0f);
                const float mayorExceso = k->exceso (x + desde, g.data() + desde, conSeco ? d + desde : nullptr,
                                                     h.data() + desde, m, e.data());
                float esperadoExceso = 0.0f;
                for (int i = 0; i < m; ++i)
                {
                    const float v = g[(size_t) (desde + i)] * x[desde + i] +
                                    (conSeco ? h[(size_t) (desde + i)] * d[desde + i] : 0.0f);
                    const float fuera = v - std::clamp (v, -1.0f, 1.0f);
                    EXPECT_EQ (e[(size_t) i], fuera) << i;
                    esperadoExceso = std::max (esperadoExceso, std::abs (fuera));
                }
                EXPECT_EQ (mayorExceso, esperadoExceso);

                std::vector<float> y (x + desde, x + n);
                const float mayorQueda = k->quitar (y.data(), conSeco ? d + desde : nullptr, m);
                float esperadoQueda = 0.0f;
                for (int i = 0; i < m; ++i)
                {
                    const float v = x[desde + i] - (conSeco ? d[desde + i] : 0.0f);
                    EXPECT_EQ (y[(size_t) i], v) << i;
                    esperadoQueda = std::max (esperadoQueda, std::abs (v));
                }
                EXPECT_EQ (mayorQueda, esperadoQueda);
                float esperadoMayor = 0.0f;
                for (int i = 0; i < m; ++i)
                    esperadoMayor = std::max (esperadoMayor, std::abs (x[desde + i]));
                EXPECT_EQ (k->mayor (x + desde, m), esperadoMayor);
            }
}
