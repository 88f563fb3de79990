/*
 * Two threads share one Procesador until a common stop flag falls: one feeds it random blocks and
 * counts blocks and non-finite output samples, the other sweeps its parameters. Both start inside
 * the constructor, so the processor must already be prepared for stereo blocks of 256 and must
 * outlive this object. The counters can be read while the threads run and stop changing once
 * parar() returns.
 */
#pragma once

// Background load for the concurrency tests: an audio thread that keeps
// calling processBlock on noise, and a thread that keeps moving every
// parameter, as a host's automation does.

#include "Banco.h"

#include <atomic>
#include <thread>

namespace banco
{
class Carga
{
public:
    explicit Carga (Procesador& p)
        : procesador (p)
    {
        audio = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;
                juce::Random azar (1);
                while (seguir.load())
                {
                    // processBlock leaves its output in the same buffer, so each pass refills it
                    // with noise in [-1, 1).
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < 256; ++i)
                            buffer.setSample (ch, i, azar.nextFloat() * 2.0f - 1.0f);
                    procesador.processBlock (buffer, midi);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < 256; ++i)
                            if (!std::isfinite (buffer.getSample (ch, i)))
                                noFinitas.fetch_add (1);
                    bloques.fetch_add (1);
                }
            });
        automatizacion = std::thread (
            [this]
            {
                juce::Random azar (2);
                while (seguir.load())
                    for (auto* parametro : procesador.getParameters())
                        parametro->setValueNotifyingHost (azar.nextFloat());
            });
    }

    ~Carga() { parar(); }

    // joinable() is false after a join, so the destructor's call after an explicit one joins
    // nothing.
    void parar()
    {
        seguir.store (false);
        for (auto* t : { &audio, &automatizacion })
            if (t->joinable())
                t->join();
    }

    std::atomic<long> bloques { 0 };
    std::atomic<long> noFinitas { 0 };

private:
    Procesador& procesador;
    std::atomic<bool> seguir { true };
    std::thread audio, automatizacion;
};
} // namespace banco
