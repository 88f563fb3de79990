// The processor under concurrent use, as a host and an open window use it:
// audio on one thread while others save and restore state, move parameters,
// read the telemetry and open and close the window. Run under ThreadSanitizer
// and AddressSanitizer by scripts/sanitizadores.sh.

#include "Carga.h"
#include "editor/TareasCompartidas.h"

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
TEST (Concurrencia, SharedTasksRunOnceEachOnTwoThreadsAndReportAFailure)
{
    // The window's first static layer is made by two threads taking tasks from one list.
    constexpr int cuantas = 64;
    std::vector<std::atomic<int>> veces (cuantas);
    std::vector<std::function<int()>> tareas;
    for (int i = 0; i < cuantas; ++i)
        tareas.push_back ([&veces, i] { return ++veces[(size_t) i] * i; });
    fervox::TareasCompartidas<int> compartidas (tareas);
    std::thread otro ([&] { compartidas.trabajar(); });
    compartidas.trabajar();
    const auto& hechas = compartidas.esperar();
    otro.join();
    for (int i = 0; i < cuantas; ++i)
    {
        EXPECT_EQ (veces[(size_t) i].load(), 1) << i;
        EXPECT_EQ (hechas[(size_t) i], i) << i;
    }

    fervox::TareasCompartidas<int> conFallo (
        { [] { return 1; }, []() -> int { throw std::runtime_error ("x"); }, [] { return 3; } });
    std::thread ayudante ([&] { conFallo.trabajar(); });
    conFallo.trabajar();
    EXPECT_THROW (conFallo.esperar(), std::runtime_error);
    ayudante.join();
}
} // namespace
