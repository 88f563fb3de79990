// The built VST3 bundle, loaded in-process by JUCE's own VST3 hosting classes.

#include "Vst3.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <windows.h>
#endif

namespace
{
using anfitrion::tabla;
using vst3::cargar;
using vst3::fijar;
using vst3::porNumero;

TEST (Vst3, HostileParameterValuesSoundAsTheValuesTheyStandFor)
{
    anfitrion::sonidoAlojadoComoElGemelo<anfitrion::AlojadaConEstado> ([] { return cargar (48000.0, 256); },
                                                                       [] (juce::AudioPluginInstance& p, int indice)
                                                                       { return porNumero (p, tabla[indice].numero); });
}

TEST (Vst3, TheRendererWritesWhatTheHostedPluginPlays)
{
    // The same music and settings, with the compensation on: the plug-in in
    // the host at 256-sample blocks from a fresh start, and fervox-render
    // keeping the latency and the fade-in of a live start at its own block
    // size. The two files agree to -100 dB.
    constexpr double fs = 48000.0;
    constexpr int muestras = 96000;
    std::vector<std::vector<float>> musica (2, std::vector<float> (muestras + anfitrion::latencia, 0.0f));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < muestras; ++i)
        {
            const double t = i / fs, golpe = std::exp (-30.0 * std::fmod (t, 0.25));
            musica[(size_t) ch][(size_t) i] =
                (float) ((0.15 + 0.8 * golpe) *
                         (0.6 * std::sin (2.0 * M_PI * 55.0 * t + ch) + 0.3 * std::sin (2.0 * M_PI * 1870.0 * t)));
        }

    const juce::TemporaryFile entrada (".wav"), salida (".wav");
    {
        juce::AudioBuffer<float> b (2, muestras);
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, 0, musica[(size_t) ch].data(), muestras);
        std::unique_ptr<juce::AudioFormatWriter> w (juce::WavAudioFormat().createWriterFor (
            entrada.getFile().createOutputStream().release(), fs, 2, 32, {}, 0));
        ASSERT_NE (w, nullptr);
        ASSERT_TRUE (w->writeFromAudioSampleBuffer (b, 0, muestras));
    }
    juce::ChildProcess renderer;
    ASSERT_TRUE (renderer.start (juce::StringArray { juce::File (FERVOX_RENDER).getFullPathName(),
                                                     entrada.getFile().getFullPathName(), "-o",
                                                     salida.getFile().getFullPathName(), "--raw", "--fade-in",
                                                     "--drive", "18", "--caracter", "70", "--mezcla", "85", "-q" }));
    ASSERT_TRUE (renderer.waitForProcessToFinish (60000));
    ASSERT_EQ (renderer.getExitCode(), 0u) << renderer.readAllProcessOutput();

    auto p = cargar (fs, 256);
    ASSERT_NE (p, nullptr);
    fijar (*p, tabla[0], 18.0f);
    fijar (*p, tabla[1], 70.0f);
    fijar (*p, tabla[2], 85.0f);
    const auto tocado = anfitrion::procesar (*p, musica, 256);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> r (
        wav.createReaderFor (salida.getFile().createInputStream().release(), true));
    ASSERT_NE (r, nullptr);
    ASSERT_EQ (r->lengthInSamples, muestras + anfitrion::latencia);
    juce::AudioBuffer<float> escrito (2, (int) r->lengthInSamples);
    r->read (&escrito, 0, escrito.getNumSamples(), 0, true, true);
    float peor = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < escrito.getNumSamples(); ++i)
            peor = std::max (peor, std::abs (escrito.getSample (ch, i) - tocado[(size_t) ch][(size_t) i]));
    EXPECT_LT (20.0f * std::log10 (std::max (peor, 1e-30f)), -100.0f);
}

TEST (Vst3, PresentsItsIdentityAndTheSixParametersUnderTheirNumbers)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "Fervox 808");
    EXPECT_EQ (p->getPluginDescription().manufacturerName, "Tremalith Studios");
    EXPECT_FALSE (p->getPluginDescription().isInstrument);
    EXPECT_EQ (p->getLatencySamples(), anfitrion::latencia);
    EXPECT_EQ (p->getTailLengthSeconds(), 0.0);

    // The processor's, then the bypass that the wrapper adds for the host.
    const auto& parametros = p->getParameters();
    ASSERT_EQ (parametros.size(), anfitrion::numParametros + 1);
    EXPECT_EQ (p->getBypassParameter(), parametros[anfitrion::numParametros]);
    for (int i = 0; i < anfitrion::numParametros; ++i)
    {
        const auto& e = tabla[i];
        SCOPED_TRACE (e.id);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametros[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), juce::String (e.numero));
        EXPECT_EQ (hosted->getName (64), e.nombre);
        EXPECT_EQ (hosted->getLabel(), e.etiqueta);
        EXPECT_NEAR (hosted->getDefaultValue(), anfitrion::normalizado (e, e.defecto), 1e-6f);
        EXPECT_EQ (hosted->getCurrentValueAsText(), e.textoDefecto);
        EXPECT_EQ (hosted->getText (0.0f, 64), e.textoMinimo);
    }
}

// What a host shows in its own control for a value: the plug-in's
// getParamStringByValue, which the framework's host asks for getText.
TEST (Vst3, ShowsEachValueWithItsUnit)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    for (const auto& c : anfitrion::textosVistos)
    {
        SCOPED_TRACE (std::string (c.id) + " = " + std::to_string (c.valor));
        const auto& e = tabla[anfitrion::indice (c.id)];
        auto* parametro = porNumero (*p, e.numero);
        ASSERT_NE (parametro, nullptr);
        EXPECT_EQ (parametro->getText (anfitrion::normalizado (e, c.valor), 128), juce::String::fromUTF8 (c.texto));
    }
}

// What a host gets for a text typed into its control: the plug-in's
// getParamValueByString, which the framework's host asks for getValueForText.
// Text the plug-in cannot read gives back the value it holds, and the host
// that sets it changes nothing.
TEST (Vst3, ReadsTypedTextAndGivesBackTheValueHeldForTheRest)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    for (int i = 0; i < anfitrion::numParametros; ++i)
        fijar (*p, tabla[i], anfitrion::otrosValores[i]);

    const auto comprobar = [&p] (int i, const juce::String& escrito, float esperado)
    {
        const auto& e = tabla[i];
        SCOPED_TRACE (std::string (e.id) + " <- \"" + escrito.substring (0, 40).toStdString() + "\"");
        auto* parametro = porNumero (*p, e.numero);
        ASSERT_NE (parametro, nullptr);
        const auto antes = parametro->getCurrentValueAsText();
        const float devuelto = parametro->getValueForText (escrito);
        const bool ilegible = std::isnan (esperado);
        EXPECT_NEAR (anfitrion::enUnidades (e, devuelto), ilegible ? anfitrion::otrosValores[i] : esperado,
                     anfitrion::toleranciaLectura);
        if (ilegible)
        {
            parametro->setValueNotifyingHost (devuelto);
            EXPECT_EQ (parametro->getCurrentValueAsText(), antes);
        }
    };
    for (const auto& c : anfitrion::lecturasVistas)
        comprobar (anfitrion::indice (c.id), juce::String::fromUTF8 (c.texto), c.valor);

    // What UTF-16 can carry to the plug-in that no host should send: a very
    // long text, and a surrogate with no pair.
    juce::StringArray ilegibles;
    for (const char* escrito : anfitrion::textosIlegibles)
        ilegibles.add (juce::String::fromUTF8 (escrito));
    ilegibles.add (juce::String::repeatedString ("9", 100000));
    ilegibles.add ("1" + juce::String::charToString ((juce::juce_wchar) 0xD800));
    for (const auto& escrito : ilegibles)
        for (int i = 0; i < anfitrion::numParametros; ++i)
            comprobar (i, escrito, anfitrion::ilegible);
}

TEST (Vst3, AcceptsMatchingMonoOrStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Caso
    {
        const char* nombre;
        Set entrada, salida;
        bool aceptado;
    };
    const Caso casos[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
    };
    auto p = cargar (48000.0, 512, false);
    ASSERT_NE (p, nullptr);
    for (const auto& c : casos)
    {
        juce::AudioProcessor::BusesLayout capa;
        capa.inputBuses.add (c.entrada);
        capa.outputBuses.add (c.salida);
        EXPECT_EQ (p->checkBusesLayoutSupported (capa), c.aceptado) << c.nombre;
    }
}

TEST (Vst3, StateSavedThroughTheHostComesBack)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    const auto& guardados = anfitrion::otrosValores;
    for (int i = 0; i < anfitrion::numParametros; ++i)
        fijar (*p, tabla[i], guardados[i]);
    juce::MemoryBlock estado;
    p->getStateInformation (estado);

    for (int i = 0; i < anfitrion::numParametros; ++i)
        fijar (*p, tabla[i], tabla[i].defecto);
    p->setStateInformation (estado.getData(), (int) estado.getSize());

    for (int i = 0; i < anfitrion::numParametros; ++i)
        EXPECT_NEAR (p->getParameters()[i]->getValue(), anfitrion::normalizado (tabla[i], guardados[i]), 1e-4f)
            << tabla[i].id;

    // Another instance, as when the project is opened again.
    auto otra = cargar();
    otra->setStateInformation (estado.getData(), (int) estado.getSize());
    EXPECT_NEAR (otra->getParameters()[0]->getValue(), anfitrion::normalizado (tabla[0], 21.7f), 1e-4f);
}

// A project moves between systems: a state block saved by the build for one
// restores in the build for another. Every run saves its block where the
// environment's FERVOX_ESTADO_SALIDA says, and restores the one that
// FERVOX_ESTADO_ENTRADA names (scripts/probar_windows.sh hands the blocks
// between the Linux and the Windows builds); without them it does both here.
TEST (Vst3, StateFromAnotherSystemsBuildComesBack)
{
    const float guardados[] = { 27.3f, 12.0f, 64.0f, 3.5f, 0.0f, 1.0f, 8.0f, 16.0f };
    static_assert (std::size (guardados) == std::size (tabla));
    auto ruta = [] (const char* variable, const juce::File& otra)
    {
        const auto valor = juce::SystemStats::getEnvironmentVariable (variable, {});
        return valor.isNotEmpty() ? juce::File (valor) : otra;
    };
    const juce::TemporaryFile propio (".state");
    const auto salida = ruta ("FERVOX_ESTADO_SALIDA", propio.getFile());
    const auto entrada = ruta ("FERVOX_ESTADO_ENTRADA", salida);

    auto p = cargar();
    ASSERT_NE (p, nullptr);
    for (int i = 0; i < anfitrion::numParametros; ++i)
        fijar (*p, tabla[i], guardados[i]);
    juce::MemoryBlock estado;
    p->getStateInformation (estado);
    ASSERT_TRUE (salida.replaceWithData (estado.getData(), estado.getSize()));

    juce::MemoryBlock ajeno;
    ASSERT_TRUE (entrada.loadFileAsData (ajeno)) << entrada.getFullPathName();
    auto otra = cargar();
    ASSERT_NE (otra, nullptr);
    otra->setStateInformation (ajeno.getData(), (int) ajeno.getSize());
    for (int i = 0; i < anfitrion::numParametros; ++i)
        EXPECT_NEAR (otra->getParameters()[i]->getValue(), anfitrion::normalizado (tabla[i], guardados[i]), 1e-4f)
            << tabla[i].id << " from " << entrada.getFullPathName();
}

TEST (Vst3, AutomationByNumberLandsOnItsParameterOnly)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    for (int objetivo = 0; objetivo < anfitrion::numParametros; ++objetivo)
    {
        SCOPED_TRACE (tabla[objetivo].id);
        auto* parametro = porNumero (*p, tabla[objetivo].numero);
        ASSERT_NE (parametro, nullptr);
        parametro->setValueNotifyingHost (0.0f);
        for (int i = 0; i < anfitrion::numParametros; ++i)
            EXPECT_NEAR (p->getParameters()[i]->getValue(),
                         i == objetivo ? 0.0f : p->getParameters()[i]->getDefaultValue(), 1e-6f)
                << tabla[i].id;
        parametro->setValueNotifyingHost (parametro->getDefaultValue());
    }
}

TEST (Vst3, TwoInstancesRunIndependently)
{
    auto a = cargar(), b = cargar();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    fijar (*a, tabla[2], 0.0f);   // mezcla
    fijar (*a, tabla[3], -24.0f); // salida
    EXPECT_NEAR (b->getParameters()[2]->getValue(), 1.0f, 1e-6f);

    std::vector<std::vector<float>> seno (2, std::vector<float> (9600));
    for (int i = 0; i < 9600; ++i)
        seno[0][(size_t) i] = seno[1][(size_t) i] = 0.5f * std::sin (0.05f * (float) i);
    const auto salidaA = anfitrion::procesar (*a, seno, 512);
    const auto salidaB = anfitrion::procesar (*b, seno, 512);
    const auto pico = [] (const std::vector<float>& x, size_t desde)
    {
        float m = 0.0f;
        for (size_t i = desde; i < x.size(); ++i)
            m = std::max (m, std::abs (x[i]));
        return m;
    };
    EXPECT_LT (pico (salidaA[0], 4800), 0.04f) << "-24 dB on the dry signal";
    EXPECT_GT (pico (salidaB[0], 4800), 0.3f) << "the other instance kept its defaults";
}

TEST (Vst3, AudioArrivesAfterTheReportedLatencyAlsoWhenBypassed)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    fijar (*p, tabla[2], 0.0f); // mezcla: dry only
    fijar (*p, tabla[4], 0.0f); // compensar off
    anfitrion::procesar (*p, std::vector<std::vector<float>> (2, std::vector<float> (9600, 0.0f)), 512);

    for (bool anulado : { false, true })
    {
        SCOPED_TRACE (anulado ? "bypassed" : "processing");
        p->getBypassParameter()->setValueNotifyingHost (anulado ? 1.0f : 0.0f);
        anfitrion::procesar (*p, std::vector<std::vector<float>> (2, std::vector<float> (512, 0.0f)), 512);

        const auto salida = anfitrion::procesar (*p, anfitrion::impulso (2, 1024, 0), 512);
        for (const auto& canal : salida)
        {
            for (int n = 0; n < anfitrion::latencia; ++n)
                ASSERT_EQ (canal[(size_t) n], 0.0f) << n;
            EXPECT_NEAR (canal[anfitrion::latencia], 1.0f, 1e-6f);
            // The processed dry path is high-passed; the bypassed one is the plain delay.
            if (anulado)
            {
                EXPECT_EQ (canal[anfitrion::latencia + 1], 0.0f);
            }
            else
            {
                EXPECT_LT (canal[anfitrion::latencia + 1], 0.0f);
            }
        }
    }
}
#if JUCE_WINDOWS
// The screen's pixels under a rectangle, as the display shows them.
juce::Image capturarPantalla (juce::Rectangle<int> zona)
{
    juce::Image imagen (juce::Image::RGB, zona.getWidth(), zona.getHeight(), true);
    HDC pantalla = GetDC (nullptr);
    HDC memoria = CreateCompatibleDC (pantalla);
    HBITMAP mapa = CreateCompatibleBitmap (pantalla, zona.getWidth(), zona.getHeight());
    auto* anterior = SelectObject (memoria, mapa);
    BitBlt (memoria, 0, 0, zona.getWidth(), zona.getHeight(), pantalla, zona.getX(), zona.getY(), SRCCOPY);
    for (int y = 0; y < zona.getHeight(); ++y)
        for (int x = 0; x < zona.getWidth(); ++x)
        {
            const auto c = GetPixel (memoria, x, y);
            imagen.setPixelAt (x, y, juce::Colour (GetRValue (c), GetGValue (c), GetBValue (c)));
        }
    SelectObject (memoria, anterior);
    DeleteObject (mapa);
    DeleteDC (memoria);
    ReleaseDC (nullptr, pantalla);
    return imagen;
}

// The share of an image's pixels that pass `prueba`.
template <typename Prueba>
double parte (const juce::Image& imagen, Prueba prueba)
{
    long n = 0;
    for (int y = 0; y < imagen.getHeight(); ++y)
        for (int x = 0; x < imagen.getWidth(); ++x)
            n += prueba (imagen.getPixelAt (x, y)) ? 1 : 0;
    return (double) n / (imagen.getWidth() * imagen.getHeight());
}

// The plug-in's window, opened by the host in a window of its own on the
// desktop, paints itself: the yellow backdrop and the dark screens, in the
// shares the reference pictures have.
TEST (Vst3, TheWindowOpensInTheHostAndPaints)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (900, 480)) << "in the display's units";
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (false);

    double amarillo = 0.0, oscuro = 0.0;
    juce::Image captura;
    // The first paint can take a while under an emulator on a loaded machine.
    for (int intento = 0; intento < 30 && amarillo < 0.4; ++intento)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        // The screen's pixels are physical: the window's bounds times the display's scale.
        const auto escala = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale;
        captura = capturarPantalla ((editor->getScreenBounds().toDouble() * escala).toNearestInt());
        amarillo = parte (captura,
                          [] (juce::Colour c) { return c.getRed() > 204 && c.getGreen() > 153 && c.getBlue() < 153; });
    }
    oscuro = parte (captura, [] (juce::Colour c)
                    { return c.getRed() < 38 && c.getGreen() < 38 && c.getBlue() < 38 && c.getRed() > 8; });
    if (const auto carpeta = juce::SystemStats::getEnvironmentVariable ("FERVOX_CAPTURAS", {}); carpeta.isNotEmpty())
        juce::PNGImageFormat().writeImageToStream (
            captura, *juce::File (carpeta).getChildFile ("vst3-ventana.png").createOutputStream());
    EXPECT_GT (amarillo, 0.4) << "yellow";
    EXPECT_GT (oscuro, 0.1) << "dark";
    EXPECT_LT (oscuro, 0.5) << "dark";
    editor.reset();
}
#endif
} // namespace
