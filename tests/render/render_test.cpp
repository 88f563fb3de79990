/*
 * Calls the rendering code inside the test process and compares its samples with those of the
 * plugin's processor. A render applies the settings, prepares the processor and then runs the
 * buffer through it, and the tests cover both the settled start and the live one with its fade-in.
 * Further tests check the demo's loop, spectrum and picture, and the console's progress bar and
 * summary line. Most audio comparisons allow no difference at all, so a change in block handling
 * or latency shows up as a failure.
 */
#include "Comun.h"
#include "Consola.h"
#include "Demo.h"
#include "ImagenDemo.h"

#include <fcntl.h>

#if JUCE_WINDOWS
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{
namespace id = fervox::idParam;
using prueba::Ajustes;

juce::AudioBuffer<float> renderizar (const banco::Senal& entrada, double fs, const Ajustes& ajustes,
                                     const render::Modo& modo)
{
    Procesador p;
    // Settings go in before the preparation, so the processor settles on the values it will render
    // with. The empty first block means that no saved state is loaded.
    render::aplicarAjustes (p, {}, ajustes);
    render::prepararAsentado (p, (int) entrada.size(), fs, modo.bloque, modo.fundido);
    return render::procesarBuffer (p, modo, prueba::aBuffer (entrada), fs);
}

struct CasoAsentado
{
    int canales;
    double fs;
    Ajustes ajustes;
};

TEST (Render, SettledAlignedOutputEqualsTheProcessorsOwn)
{
    const CasoAsentado casos[] = {
        { 2, 44100.0, {} },
        { 1, 48000.0, { { id::drive, 24.0f }, { id::caracter, 94.0f }, { id::mezcla, 60.0f } } },
        { 2,
          96000.0,
          { { id::salida, -6.0f }, { id::compensar, 0.0f }, { id::techo, 0.0f }, { id::caracter, 12.0f } } },
    };
    for (const auto& c : casos)
    {
        // Not a whole number of blocks, so the last block and the flushed tail are partial.
        const auto entrada = prueba::musica (c.canales, 20000 + 37, c.fs);
        const auto salida = prueba::aSenal (renderizar (entrada, c.fs, c.ajustes, {}));
        EXPECT_EQ (prueba::mayorDiferencia (salida, prueba::referencia (entrada, c.fs, c.ajustes)), 0.0f)
            << c.canales << " channels at " << c.fs;
    }
}

TEST (Render, FadeInAndRawKeepWhatALiveStartWouldGive)
{
    const double fs = 48000.0;
    const auto entrada = prueba::musica (2, 6000, fs);

    // With the fade-in, the output is a freshly prepared processor's, which starts from silence.
    render::Modo vivo;
    // Both flags are needed for a comparison with a bare processor: fundido keeps the fade-in from
    // a fresh start, and crudo keeps the latency in the output.
    vivo.fundido = true;
    vivo.crudo = true;
    const auto crudo = prueba::aSenal (renderizar (entrada, fs, {}, vivo));
    Procesador p;
    banco::preparar (p, 2, fs, 512);
    auto conCola = entrada;
    // Raw output is longer than the input by the latency, so the bare processor gets the same 61
    // samples of silence to push its tail out.
    for (auto& c : conCola)
        c.resize (c.size() + banco::latencia, 0.0f);
    EXPECT_EQ (prueba::mayorDiferencia (crudo, banco::procesar (p, conCola, 512)), 0.0f);

    // Raw output is the aligned output behind 61 samples of latency.
    render::Modo crudoAsentado;
    crudoAsentado.crudo = true;
    const auto retrasada = prueba::aSenal (renderizar (entrada, fs, {}, crudoAsentado));
    const auto alineada = prueba::aSenal (renderizar (entrada, fs, {}, {}));
    // 6000 input samples and 61 of latency make 6061. The lengths are asserted first because
    // std::equal below trusts the second range to be long enough.
    ASSERT_EQ (retrasada[0].size(), entrada[0].size() + banco::latencia);
    ASSERT_EQ (alineada[0].size(), entrada[0].size());
    for (size_t ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (std::equal (alineada[ch].begin(), alineada[ch].end(), retrasada[ch].begin() + banco::latencia));

    // The settled start is at full level at once; the live one fades in from nothing.
    const auto energia = [] (const banco::Senal& s, size_t desde, size_t n)
    {
        double e = 0.0;
        for (size_t i = desde; i < desde + n; ++i)
            e += (double) s[0][i] * s[0][i];
        return e;
    };
    // Measures 200 samples of the first channel just after the latency, about 4 ms at 48 kHz. The
    // live start must hold less than a twentieth of the settled start's energy there.
    EXPECT_LT (energia (crudo, banco::latencia, 200), 0.05 * energia (retrasada, banco::latencia, 200));
}

TEST (Render, OptionsReachTheProcessorAsHostAutomationDoes)
{
    Procesador p;
    // The inputs are chosen to be off the steps or out of range: 12.34 becomes 12.3, 42.6 becomes
    // 43, 40 stops at the upper limit of 12, and -5 stops at 0.
    render::aplicarAjustes (p, {},
                            { { id::drive, 12.34f },
                              { id::caracter, 42.6f },
                              { id::salida, 40.0f },
                              { id::mezcla, -5.0f },
                              { id::techo, 0.0f } });
    EXPECT_FLOAT_EQ (banco::leer (p, id::drive), 12.3f);
    EXPECT_FLOAT_EQ (banco::leer (p, id::caracter), 43.0f);
    EXPECT_FLOAT_EQ (banco::leer (p, id::salida), 12.0f);
    EXPECT_FLOAT_EQ (banco::leer (p, id::mezcla), 0.0f);
    EXPECT_FLOAT_EQ (banco::leer (p, id::techo), 0.0f);

    // A state block first, then the options over it.
    juce::MemoryBlock estado;
    p.getStateInformation (estado);
    Procesador q;
    // The saved block holds mezcla at 0. If it were loaded after the options, it would undo the 70
    // asked for here.
    render::aplicarAjustes (q, estado, { { id::mezcla, 70.0f } });
    EXPECT_FLOAT_EQ (banco::leer (q, id::drive), 12.3f);
    EXPECT_FLOAT_EQ (banco::leer (q, id::mezcla), 70.0f);
}

TEST (Render, DemoLoopIsAFixedStereoLoopOfAFewSeconds)
{
    // Synthesised twice to show that the loop is the same on repeated calls.
    const auto a = render::sintetizarLoop (render::frecuenciaDemo);
    const auto b = render::sintetizarLoop (render::frecuenciaDemo);
    ASSERT_EQ (a.getNumChannels(), 2);
    EXPECT_EQ (a.getNumSamples(), (int) (4.0 * render::frecuenciaDemo));
    EXPECT_EQ (prueba::mayorDiferencia (prueba::aSenal (a), prueba::aSenal (b)), 0.0f);
    EXPECT_NEAR (a.getMagnitude (0, a.getNumSamples()), 0.5f, 1.0e-6f);
    // Drums and bass: energy low (kick, bass) and high (hats) in both channels.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_GT (a.getRMSLevel (ch, 0, a.getNumSamples()), 0.03f);
    juce::AudioBuffer<float> solo (a);
    // 14 is the power of two of the transform, giving 16384 points, which is the divisor of the
    // bin width below.
    const auto db = render::espectroDb (solo, 14);
    const double porBin = render::frecuenciaDemo / 16384.0;
    auto nivel = [&] (double desde, double hasta)
    {
        // Starts at a floor of -200 dB and keeps the strongest bin of the band; the bin at the
        // upper edge is left out.
        float m = -200.0f;
        for (auto k = (size_t) (desde / porBin); k < (size_t) (hasta / porBin); ++k)
            m = std::max (m, db[k]);
        return m;
    };
    EXPECT_GT (nivel (40.0, 120.0), -30.0f);
    EXPECT_GT (nivel (8000.0, 16000.0), -75.0f);
}

TEST (Render, SpectrumReadsAFullScaleSineAtZeroDecibels)
{
    const double fs = 48000.0;
    const double hz = 1500.0; // a whole bin of a 4096-point FFT at 48 kHz: 128 x 11.72 Hz
    juce::AudioBuffer<float> b (2, 48000);
    for (int i = 0; i < b.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, i, (float) std::sin (2.0 * M_PI * hz * i / fs));
    const auto db = render::espectroDb (b, 12);
    const auto pico = std::max_element (db.begin(), db.end());
    EXPECT_EQ (pico - db.begin(), 128);
    // A sine of amplitude 1 has to read 0 dB, so the level may not depend on the transform's
    // length or window. Bin 400, checked next, is about 4.7 kHz, far from the tone.
    EXPECT_NEAR (*pico, 0.0f, 0.05f);
    EXPECT_LT (db[400], -100.0f);
}

TEST (Render, DemoPictureIsDrawnInTheWindowsPalette)
{
    const auto demo = render::renderizarDemo();
    ASSERT_EQ (demo.variantes.size(), 5u);
    // The defaults come first, then suave, calido, duro and clip.
    const float valores[] = { 55.0f, 12.0f, 43.0f, 75.0f, 94.0f };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (demo.variantes[i].caracter, valores[i]);
        EXPECT_EQ (demo.variantes[i].salida.getNumSamples(), demo.entrada.getNumSamples());
    }
    // The defaults' render is the processor's own settled output on the loop.
    EXPECT_EQ (prueba::mayorDiferencia (prueba::aSenal (demo.variantes[0].salida),
                                        prueba::referencia (prueba::aSenal (demo.entrada), demo.frecuencia, {})),
               0.0f);

    const auto imagen = render::dibujarDemo (demo);
    ASSERT_EQ (imagen.getWidth(), render::anchoImagen);
    ASSERT_EQ (imagen.getHeight(), render::altoImagen);
    auto cerca = [] (juce::Colour a, juce::Colour b)
    {
        // Adds up the differences of the three channels, so 8, 8 and 7 still pass at 23 while 8, 8
        // and 8 do not.
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
                   std::abs (a.getBlue() - b.getBlue()) <
               24;
    };
    EXPECT_TRUE (cerca (imagen.getPixelAt (2, 2), render::col::amarilloClaro));
    EXPECT_TRUE (
        cerca (imagen.getPixelAt (render::anchoImagen - 3, render::altoImagen - 3), render::col::amarilloHondo));

    // Every render's colour is drawn somewhere, and the screens are dark.
    int oscuros = 0;
    std::vector<bool> visto (5, false);
    const juce::Colour colores[] = { render::col::amarillo, render::col::lima, render::col::ambar, render::col::naranja,
                                     render::col::rojo };
    for (int y = 0; y < imagen.getHeight(); y += 2)
        for (int x = 0; x < imagen.getWidth(); ++x)
        {
            const auto c = imagen.getPixelAt (x, y);
            oscuros += c.getBrightness() < 0.15f;
            // Compares exactly, so a blended edge pixel does not count: a colour needs at least
            // one pixel of its pure value.
            for (size_t k = 0; k < 5; ++k)
                visto[k] = visto[k] || c == colores[k];
        }
    // Every second row is sampled, half of the pixels, and more than a quarter of those must be
    // dark. At 1200 by 900 that is more than 135000 out of 540000.
    EXPECT_GT (oscuros, imagen.getWidth() * imagen.getHeight() / 2 / 4);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_TRUE (visto[k]) << k;
}

TEST (Consola, ProgressBarOnlyOnATerminal)
{
    int tubo[2];
#if JUCE_WINDOWS
    ASSERT_EQ (::_pipe (tubo, 256, O_BINARY), 0);
    EXPECT_FALSE (render::esTerminal (tubo[1]));
    ::_close (tubo[0]);
    ::_close (tubo[1]);
#else
    ASSERT_EQ (::pipe (tubo), 0);
    EXPECT_FALSE (render::esTerminal (tubo[1]));
    ::close (tubo[0]);
    ::close (tubo[1]);

    // A pseudo-terminal's far end is one.
    const int maestro = ::posix_openpt (O_RDWR | O_NOCTTY);
    ASSERT_GE (maestro, 0);
    // The far end cannot be opened until access is granted and the pair is unlocked, so these two
    // calls come before the open.
    ASSERT_EQ (::grantpt (maestro), 0);
    ASSERT_EQ (::unlockpt (maestro), 0);
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
    const int esclavo = ::open (::ptsname (maestro), O_RDWR | O_NOCTTY);
    ASSERT_GE (esclavo, 0);
    EXPECT_TRUE (render::esTerminal (esclavo));
    ::close (esclavo);
    ::close (maestro);
#endif

    // Both figures are cut, not rounded: 0.456 of 10 cells is 4.56 and fills 4, and 45.6 percent
    // prints as 45. A fraction above 1, as in the next check, is held at 100 percent.
    EXPECT_EQ (render::textoBarra (0.456, 10, "2/5 files"), "[####------]  45%  2/5 files");
    EXPECT_EQ (render::textoBarra (2.0, 4, ""), "[####] 100%  ");
}

TEST (Consola, SummaryGivesLevelsCompensationAndSpeed)
{
    render::Resumen r;
    juce::AudioBuffer<float> b (1, 4);
    for (int i = 0; i < 4; ++i)
        b.setSample (0, i, i % 2 == 0 ? 0.5f : -0.5f);
    // Samples of plus and minus 0.5 have the same peak and RMS, 20 log10 (0.5) = -6.02 dB. The
    // input is noted before the gain doubles the buffer to full scale, which gives 0.0 for the
    // output.
    r.entrada.anotar (b, 0, 4);
    b.applyGain (2.0f);
    r.salida.anotar (b, 0, 4);
    r.compensacionDb = -2.345f;
    // 96000 samples at 48 kHz last 2 s; done in 0.5 s, that is 4.0 times real time.
    r.muestras = 96000;
    r.frecuencia = 48000.0;
    r.segundos = 0.5;
    EXPECT_EQ (render::lineaResumen ("a.wav", "b.wav", r),
               "a.wav -> b.wav: in peak -6.0 dBFS, RMS -6.0 dBFS; out peak 0.0 dBFS, RMS 0.0 dBFS; comp -2.3 dB; "
               "0.50 s (4.0x real time)");
    // Silence has no finite level in decibels, so it prints as a word.
    EXPECT_EQ (render::dbfs (0.0f), "-inf");
}
} // namespace
