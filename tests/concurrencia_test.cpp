// The processor under concurrent use, as a host and an open window use it:
// audio on one thread while others save and restore state, move parameters,
// read the telemetry and open and close the window. Run under ThreadSanitizer
// and AddressSanitizer by scripts/sanitizadores.sh.

#include "Carga.h"
#include "editor/CapaEstatica.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
TEST (Concurrencia, StateParametersAndTelemetryFromOtherThreadsWhileAudioRuns)
{
    Procesador p;
    banco::preparar (p, 2, 48000.0, 256);
    banco::Carga carga (p);
    std::atomic<bool> seguir { true };

    std::thread estado (
        [&]
        {
            juce::MemoryBlock bloque;
            while (seguir.load())
            {
                p.getStateInformation (bloque);
                p.setStateInformation (bloque.getData(), (int) bloque.getSize());
            }
        });
    std::thread ventana (
        [&]
        {
            float suma = 0.0f;
            while (seguir.load())
                suma += p.nivelEntrada.load() + p.nivelSalida.load() + p.compensacionDb.load();
            EXPECT_TRUE (std::isfinite (suma));
        });

    // The message thread runs too: the parameter state flushes values into its tree on a timer.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    seguir.store (false);
    estado.join();
    ventana.join();
    carga.parar();

    EXPECT_GT (carga.bloques.load(), 10);
    EXPECT_EQ (carga.noFinitas.load(), 0);
}

TEST (Concurrencia, WindowOpensAndClosesHundredsOfTimesWhileAudioRuns)
{
    Procesador p;
    banco::preparar (p, 2, 48000.0, 256);
    banco::Carga carga (p);

    for (int i = 0; i < 300; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        if (i % 10 == 0) // let its timer, repaints and attachments run now and then
            juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        if (i % 50 == 0)
            editor->createComponentSnapshot (editor->getLocalBounds());
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    carga.parar();

    EXPECT_EQ (p.getActiveEditor(), nullptr);
    EXPECT_EQ (carga.noFinitas.load(), 0);
}
TEST (Concurrencia, TheStaticLayersHelperDoesItsShareOnceAndReportsAFailure)
{
    // The window's first static layer is made by two threads: the marks' halves on each,
    // the shadows' masks on the helper, the painters over them on the painting thread.
    // Scales no window paints at, so that the layers kept for windows stay as they are.
    const auto pintor = std::this_thread::get_id();
    std::atomic<int> decorados { 0 }, sombras { 0 }, encima { 0 };
    std::atomic<bool> sombrasEnElPintor { false }, encimaEnOtro { false };
    const auto rojo = juce::Colours::red;
    const auto decorado = [&] (juce::Graphics& g)
    {
        ++decorados;
        g.fillAll (rojo);
    };
    const auto mascaras = [&]
    {
        ++sombras;
        sombrasEnElPintor = std::this_thread::get_id() == pintor;
    };
    const auto pintarEncima = [&] (juce::Graphics&)
    {
        ++encima;
        encimaEnOtro = std::this_thread::get_id() != pintor;
    };
    const juce::Image ruido (juce::Image::ARGB, 4, 4, true); // clear: leaves the marks as they are
    fervox::CapaEstatica::Pintores pintores { decorado, ruido, mascaras, pintarEncima };

    {
        const fervox::CapaEstatica hecha (30, 21, 0.5f, pintores, {});
        const auto& capa = hecha.imagen();
        for (const int y : { 0, 10, 11, 20 })
            EXPECT_EQ (capa.getPixelAt (29, y), rojo) << y; // both halves are in the layer
        EXPECT_EQ (fervox::CapaEstatica::guardada (0.5f).getPixelData(), capa.getPixelData());
    }
    EXPECT_EQ (decorados.load(), 2);
    EXPECT_EQ (sombras.load(), 1);
    EXPECT_EQ (encima.load(), 1);
    EXPECT_FALSE (sombrasEnElPintor.load());
    EXPECT_FALSE (encimaEnOtro.load());

    // A failure of the helper's half reaches the painting thread, after the helper's end.
    pintores.decorado = [pintor] (juce::Graphics&)
    {
        if (std::this_thread::get_id() != pintor)
            throw std::runtime_error ("x");
    };
    EXPECT_THROW (fervox::CapaEstatica (30, 21, 0.25f, pintores, {}), std::runtime_error);
    EXPECT_TRUE (fervox::CapaEstatica::guardada (0.25f).isNull());
}
} // namespace
