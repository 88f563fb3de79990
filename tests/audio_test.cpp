#include "Banco.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace id = fervox::idParam;
using banco::Senal;

constexpr double pi = 3.14159265358979323846;

// The DC blocker as the output stage runs it, to build exact references.
std::vector<float> pasaAltos (const std::vector<float>& x, float coef, float xPrevia = 0.0f)
{
    std::vector<float> y (x.size());
    float yPrevia = 0.0f;
    for (size_t n = 0; n < x.size(); ++n)
    {
        y[n] = coef * yPrevia + (x[n] - xPrevia);
        xPrevia = x[n];
        yPrevia = y[n];
    }
    return y;
}

std::vector<float> retrasar (const std::vector<float>& x, int retardo)
{
    std::vector<float> y (x.size(), 0.0f);
    for (size_t n = (size_t) retardo; n < x.size(); ++n)
        y[n] = x[n - (size_t) retardo];
    return y;
}

TEST (Audio, ReportsSixtyOneSamplesAtEveryRateAndBlockSize)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
        for (int bloque : { 32, 512, 4096 })
        {
            Procesador p;
            banco::preparar (p, 2, fs, bloque);
            EXPECT_EQ (p.getLatencySamples(), banco::latencia) << fs << " Hz, " << bloque;
        }
}

TEST (Audio, DryImpulseArrivesAfterTheLatencyWithTheDcTail)
{
    for (int canales : { 1, 2 })
    {
        SCOPED_TRACE (canales);
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::mezcla, 0.0f);
        banco::preparar (p, canales, 48000.0, 128);
        banco::asentar (p, canales, 128);

        const auto impulso = banco::generar (canales, 512, [] (int, int i) { return i == 0 ? 1.0f : 0.0f; });
        const auto salida = banco::procesar (p, impulso, 128);
        const float a = banco::coefDc (48000.0);

        for (int ch = 0; ch < canales; ++ch)
        {
            const auto& s = salida[(size_t) ch];
            for (int n = 0; n < banco::latencia; ++n)
                ASSERT_EQ (s[(size_t) n], 0.0f) << n;
            EXPECT_FLOAT_EQ (s[61], 1.0f);
            float cola = a - 1.0f;
            for (int n = 62; n < 512; ++n, cola *= a)
                ASSERT_NEAR (s[(size_t) n], cola, 1e-6f) << n;
        }
    }
}

TEST (Audio, CleanDriveAndClipLeaveASineUntouchedButDelayed)
{
    // Drive 0 dB into the pure clip never reaches +-1: only the oversampling
    // filters' ripple and the DC blocker separate output from input.
    for (int canales : { 1, 2 })
    {
        SCOPED_TRACE (canales);
        constexpr double fs = 44100.0;
        Procesador p;
        banco::neutro (p);
        banco::preparar (p, canales, fs, 512);
        banco::asentar (p, canales, 512);

        const auto seno = banco::generar (
            canales, 8192, [] (int, int i) { return 0.5f * (float) std::sin (2.0 * pi * 1000.0 * i / fs); });
        const auto salida = banco::procesar (p, seno, 512);
        const auto referencia = pasaAltos (retrasar (seno[0], banco::latencia), banco::coefDc (fs));

        for (int ch = 0; ch < canales; ++ch)
            for (size_t n = 200; n < 8192; ++n)
                ASSERT_NEAR (salida[(size_t) ch][n], referencia[n], 1e-3f) << n;
    }
}

struct CasoRampa
{
    const char* nombre;
    bool primerPrepare; // ramp from the fade-in of a fresh instance
    float salidaInicialDb, salidaFinalDb;
};

TEST (Audio, OutputRampsAreLinearInGainAndStepOncePerSample)
{
    // Through the dry path a constant input makes y = coef^k after the DC
    // blocker, so out / y is the output gain sample by sample.
    const CasoRampa casos[] = {
        { "fade-in on first prepare", true, 0.0f, 0.0f },
        { "salida 0 to -24 dB", false, 0.0f, -24.0f },
        { "salida -6 to +12 dB", false, -6.0f, 12.0f },
    };
    constexpr double fs = 48000.0;
    constexpr int pasos = 1440; // 30 ms

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::mezcla, 0.0f);
        banco::fijar (p, id::salida, c.salidaInicialDb);
        banco::preparar (p, 1, fs, 256);
        if (!c.primerPrepare)
            banco::asentar (p, 1, 256);

        banco::fijar (p, id::salida, c.salidaFinalDb);
        const auto uno = banco::generar (1, 4096, [] (int, int) { return 1.0f; });
        const auto salida = banco::procesar (p, uno, 256)[0];
        const auto y = pasaAltos (retrasar (uno[0], banco::latencia), banco::coefDc (fs));

        const float desde = c.primerPrepare ? 0.0f : juce::Decibels::decibelsToGain (c.salidaInicialDb);
        const float hasta = juce::Decibels::decibelsToGain (c.salidaFinalDb);
        for (int n = banco::latencia; n < 3000; ++n)
        {
            const float pasosDados = (float) std::min (n + 1, pasos);
            const float esperada = desde + (hasta - desde) * pasosDados / (float) pasos;
            ASSERT_NEAR (salida[(size_t) n] / y[(size_t) n], esperada, 2e-4f * std::max (1.0f, hasta)) << n;
        }
    }
}

TEST (Audio, DriveRampIsLinearInGainOverThirtyMilliseconds)
{
    // A small DC level through the pure clip (linear below 1). Once the DC
    // blocker has settled on it, the output is the blocker's answer to the
    // change of level * drive, delayed by the latency.
    constexpr double fs = 48000.0;
    constexpr int pasos = 1440;
    constexpr float nivel = 0.01f;
    const float g1 = juce::Decibels::decibelsToGain (12.0f);

    Procesador p;
    banco::neutro (p);
    banco::preparar (p, 1, fs, 512);
    const auto continua = [] (int n) { return banco::generar (1, n, [] (int, int) { return nivel; }); };
    banco::procesar (p, continua (48000), 512);

    banco::fijar (p, id::drive, 12.0f);
    const auto salida = banco::procesar (p, continua (4096), 512)[0];

    // The gain acts between the up- and down-sampling filters, so a change of
    // it reaches the output after the down-sampling half of the latency only:
    // 19.5 + 4.25 host samples of the two stages and 1.5 of the top-rate
    // delay. Holding each step for the four oversampled samples of its host
    // sample centres the staircase 1.5 oversampled samples (0.375) later.
    constexpr double retardo = 19.5 + 4.25 + 1.5 + 0.375;
    std::vector<float> humedo (4096);
    for (int n = 0; n < 4096; ++n)
    {
        const double pasosDados = std::clamp (n - retardo + 1.0, 0.0, (double) pasos);
        humedo[(size_t) n] = nivel * (1.0f + (g1 - 1.0f) * (float) (pasosDados / pasos));
    }
    const auto referencia = pasaAltos (humedo, banco::coefDc (fs), nivel);

    // A ramp in dB would sit 0.5 % of full scale away mid-ramp, a ramp one
    // host sample early or late 0.002 %.
    float peorError = 0.0f;
    for (size_t n = 0; n < 4096; ++n)
        peorError = std::max (peorError, std::abs (salida[n] - referencia[n]));
    EXPECT_LT (peorError, 1e-5f);
    EXPECT_GT (*std::max_element (salida.begin(), salida.end()), 0.01f) << "the drive change reached the output";
}
struct CasoCompensacion
{
    const char* nombre;
    float driveDb, caracter, amplitud, esperadaDb, tolerancia;
};

TEST (Audio, CompensationMatchesLevelsWithinItsLimits)
{
    const CasoCompensacion casos[] = {
        // the warm curve's small-signal slope is 1 - tanh^2 (0.25) = 0.9400
        { "warm slope, small signal", 0.0f, 50.0f, 0.01f, -20.0f * std::log10 (0.94002f), 0.02f },
        { "clean clip, unity", 0.0f, 100.0f, 0.5f, 0.0f, 0.02f },
        { "heavy drive clamps at x0.05", 30.0f, 0.0f, 0.001f, 20.0f * std::log10 (0.05f), 1e-3f },
        { "hot input into the clip clamps at x4", 0.0f, 100.0f, 10.0f, 20.0f * std::log10 (4.0f), 1e-3f },
    };
    constexpr double fs = 48000.0;
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::compensar, 1.0f);
        banco::fijar (p, id::drive, c.driveDb);
        banco::fijar (p, id::caracter, c.caracter);
        banco::preparar (p, 2, fs, 512);

        const auto seno = banco::generar (
            2, 48000, [&] (int, int i) { return c.amplitud * (float) std::sin (2.0 * pi * 441.0 * i / fs); });
        banco::procesar (p, seno, 512);
        EXPECT_NEAR (p.compensacionDb.load(), c.esperadaDb, c.tolerancia);

        // Silence holds the last value instead of pumping: both levels fade
        // together, so the target stays where the signal left it. (The
        // filters' ringing at the end of the tone, in the processed level
        // only, moves it by about a thousandth of a dB.)
        const float antes = p.compensacionDb.load();
        banco::asentar (p, 2, 512, 48000);
        EXPECT_NEAR (p.compensacionDb.load(), antes, 2e-3f);
    }
}

TEST (Audio, TurningCompensationOffRampsItToUnityInFiftyMilliseconds)
{
    // Settle at the lower clamp, switch off for a while, then back on: an empty
    // block publishes the gain without moving it, so the reading shows where
    // the ramp got to.
    struct Caso
    {
        int muestrasApagada;
        float esperadaDb;
    };
    const Caso casos[] = { { 1200, 20.0f * std::log10 (0.05f + 0.95f * 0.5f) }, { 2400, 0.0f }, { 9600, 0.0f } };
    constexpr double fs = 48000.0;
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.muestrasApagada);
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::compensar, 1.0f);
        banco::fijar (p, id::drive, 30.0f);
        banco::fijar (p, id::caracter, 0.0f);
        banco::preparar (p, 2, fs, 240);
        banco::procesar (p, banco::generar (2, 48000, [] (int, int i) { return 0.001f * (float) std::sin (0.06 * i); }),
                         240);
        ASSERT_NEAR (p.compensacionDb.load(), 20.0f * std::log10 (0.05f), 1e-3f);

        banco::fijar (p, id::compensar, 0.0f);
        banco::asentar (p, 2, 240, c.muestrasApagada);
        EXPECT_EQ (p.compensacionDb.load(), 0.0f) << "reads 0 while off";

        banco::fijar (p, id::compensar, 1.0f);
        fervox::procesarVacio (p, 2);
        EXPECT_NEAR (p.compensacionDb.load(), c.esperadaDb, 0.01f);
    }
}

TEST (Audio, CompensationSwitchedOnInSilenceStartsAsIfItHadNeverRun)
{
    // Settled loud with heavy drive, switched off, a second of silence, then
    // on again: the next tone must sound as in an instance whose compensation
    // was off until then, with no old target to slide back from.
    constexpr double fs = 48000.0;
    constexpr int bloque = 512, ventana = 480; // 10 ms
    const auto tono = banco::generar (2, 24000, [] (int, int i) { return 0.5f * (float) std::sin (0.05 * i); });
    const auto silencio = banco::generar (2, 48000, [] (int, int) { return 0.0f; });
    banco::Senal salidas[2];
    for (bool compensoAntes : { true, false })
    {
        Procesador p;
        banco::fijar (p, id::drive, 30.0f);
        banco::fijar (p, id::caracter, 0.0f);
        banco::fijar (p, id::compensar, compensoAntes ? 1.0f : 0.0f);
        banco::preparar (p, 2, fs, bloque);
        banco::procesar (p, tono, bloque);
        banco::fijar (p, id::compensar, 0.0f);
        banco::procesar (p, silencio, bloque);
        banco::fijar (p, id::compensar, 1.0f);
        salidas[compensoAntes ? 0 : 1] = banco::procesar (p, tono, bloque);
    }
    for (size_t desde = 0; desde + ventana <= salidas[0][0].size(); desde += ventana)
    {
        const auto nivel = [&] (const banco::Senal& s)
        {
            double suma = 0.0;
            for (size_t i = desde; i < desde + ventana; ++i)
                suma += (double) s[0][i] * s[0][i];
            return 10.0 * std::log10 (suma / ventana + 1e-30);
        };
        EXPECT_NEAR (nivel (salidas[0]), nivel (salidas[1]), 0.1) << "window at " << desde;
    }
}

TEST (Audio, CeilingBoundsTheOutputOnlyWhenOn)
{
    struct Caso
    {
        bool techo, compensar;
    };
    for (const auto c : { Caso { true, true }, Caso { true, false }, Caso { false, false } })
    {
        SCOPED_TRACE (std::string ("techo ") + (c.techo ? "on" : "off") + ", compensar " +
                      (c.compensar ? "on" : "off"));
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::drive, 30.0f);
        banco::fijar (p, id::caracter, 100.0f);
        banco::fijar (p, id::salida, 12.0f);
        banco::fijar (p, id::techo, c.techo ? 1.0f : 0.0f);
        banco::fijar (p, id::compensar, c.compensar ? 1.0f : 0.0f);
        banco::preparar (p, 2, 48000.0, 512);

        const auto seno =
            banco::generar (2, 9600, [] (int ch, int i) { return 0.9f * (float) std::sin (0.01 * i + ch); });
        const auto salida = banco::procesar (p, seno, 512);
        float pico = 0.0f;
        for (const auto& canal : salida)
            for (float x : canal)
                pico = std::max (pico, std::abs (x));

        if (c.techo)
            EXPECT_LE (pico, 1.0f);
        else
            EXPECT_GT (pico, 3.0f) << "+12 dB after a clip at 1 must pass through";
    }
}

TEST (Audio, ConstantInputDecaysToZero)
{
    // Both the dry path and the asymmetric curve's output lose their DC
    // with a time constant of 1 / (2 pi 8 Hz), about 20 ms.
    for (float mezcla : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (mezcla);
        constexpr double fs = 48000.0;
        Procesador p;
        banco::fijar (p, id::mezcla, mezcla);
        banco::fijar (p, id::compensar, 0.0f);
        banco::preparar (p, 2, fs, 512);
        banco::asentar (p, 2, 512);

        const auto salida = banco::procesar (p, banco::generar (2, 24000, [] (int, int) { return 0.3f; }), 512)[0];
        const int tau = (int) std::lround (fs / (2.0 * pi * 8.0));
        const float inicio = salida[(size_t) banco::latencia + 100];
        ASSERT_GT (std::abs (inicio), 0.05f);
        EXPECT_NEAR (salida[(size_t) banco::latencia + 100 + (size_t) tau] / inicio, std::exp (-1.0f), 0.02f);
        for (size_t n = 19000; n < 24000; ++n)
            ASSERT_LT (std::abs (salida[n]), 1e-4f) << n;
    }
}

TEST (Audio, ZeroSampleBlocksAdvanceNothing)
{
    // The same signal with and without empty blocks in between gives the same samples.
    const auto senal =
        banco::generar (2, 4096, [] (int ch, int i) { return 0.7f * (float) std::sin (0.013 * i + ch); });
    Senal salidas[2];
    for (int conVacios = 0; conVacios < 2; ++conVacios)
    {
        Procesador p;
        banco::preparar (p, 2, 44100.0, 256);
        banco::fijar (p, id::drive, 20.0f);
        banco::fijar (p, id::salida, -3.0f);
        salidas[conVacios] = fervox::procesarEnBloques (p, senal, { { 256 }, conVacios == 1 });
    }
    EXPECT_EQ (salidas[0], salidas[1]);
}

TEST (Audio, NonFiniteInputIsTreatedAsSilence)
{
    // A burst of bad samples must give exactly what zeros in their place give:
    // no NaN reaches the filters, the dry line, the meters or the compensation.
    const float malos[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::signaling_NaN() };
    for (float malo : malos)
    {
        SCOPED_TRACE (malo);
        auto senal = banco::generar (2, 8192, [] (int ch, int i) { return 0.5f * (float) std::sin (0.02 * i + ch); });
        auto limpia = senal;
        for (int i = 3000; i < 3100; ++i)
        {
            senal[(size_t) (i % 2)][(size_t) i] = malo;
            limpia[(size_t) (i % 2)][(size_t) i] = 0.0f;
        }

        Procesador a, b;
        for (auto* p : { &a, &b })
        {
            banco::fijar (*p, id::mezcla, 50.0f);
            banco::preparar (*p, 2, 48000.0, 512);
        }
        const auto salida = banco::procesar (a, senal, 512);
        EXPECT_EQ (salida, banco::procesar (b, limpia, 512));
        EXPECT_EQ (a.nivelEntrada.load(), b.nivelEntrada.load());
        EXPECT_EQ (a.nivelSalida.load(), b.nivelSalida.load());
        EXPECT_EQ (a.compensacionDb.load(), b.compensacionDb.load());
    }
}

TEST (Audio, AbsurdlyLoudInputStaysFinite)
{
    for (bool techo : { false, true })
    {
        SCOPED_TRACE (techo);
        Procesador p;
        banco::fijar (p, id::techo, techo ? 1.0f : 0.0f);
        banco::fijar (p, id::mezcla, 50.0f);
        banco::fijar (p, id::salida, 12.0f);
        banco::preparar (p, 2, 48000.0, 512);
        const auto senal = banco::generar (
            2, 4096,
            [] (int ch, int i) { return (i / 7 + ch) % 2 == 0 ? std::numeric_limits<float>::max() : -3.0e38f; });
        for (const auto& canal : banco::procesar (p, senal, 512))
            for (float x : canal)
            {
                ASSERT_TRUE (std::isfinite (x));
                if (techo)
                {
                    ASSERT_LE (std::abs (x), 1.0f);
                }
            }
        EXPECT_TRUE (std::isfinite (p.nivelEntrada.load()));
        EXPECT_TRUE (std::isfinite (p.compensacionDb.load()));
    }
}
TEST (Audio, BypassKeepsTheSignalInTimeWithTheReportedLatency)
{
    // Bypassed blocks pass the input through the dry delay line, so switching
    // bypass on and off mid-stream never moves the signal in time (the DC
    // blocker of the processed blocks leads a 440 Hz tone by about 1 %).
    struct Caso
    {
        const char* nombre;
        int cadaCuantosBloques; // every n-th block is processed, the rest bypassed; 0 = all bypassed
        float tolerancia;
        int bloque; // prepared for 256; a host may send more than it announced
    };
    const Caso casos[] = { { "always bypassed", 0, 0.0f, 256 },
                           { "toggled every other block", 2, 0.03f, 256 },
                           { "always bypassed, blocks larger than announced", 0, 0.0f, 640 },
                           { "toggled, blocks larger than announced", 2, 0.03f, 640 } };
    constexpr double fs = 48000.0;
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p;
        banco::neutro (p);
        banco::fijar (p, id::mezcla, 0.0f);
        banco::preparar (p, 2, fs, 256);
        banco::asentar (p, 2, 256);

        const auto seno = banco::generar (
            2, 8192, [] (int ch, int i) { return 0.5f * (float) std::sin (2.0 * pi * 440.0 * i / fs + ch); });
        const auto procesado = [&c] (int b) { return c.cadaCuantosBloques > 0 && b % c.cadaCuantosBloques == 0; };
        const auto salida =
            fervox::procesarEnBloques (p, seno, { { c.bloque }, false, [&] (int b) { return !procesado (b); } });

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto esperada = retrasar (seno[(size_t) ch], banco::latencia);
            for (size_t n = 0; n < 8192; ++n)
                ASSERT_NEAR (salida[(size_t) ch][n], esperada[n], c.tolerancia) << n;
        }
    }
}
} // namespace
