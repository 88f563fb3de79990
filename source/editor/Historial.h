#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace fervox
{
// What the window has done to the parameters, step by step, to undo and redo
// from the keyboard. A step is one gesture of the window's (a drag, a click, a
// wheel notch, a typed value), or a group of them that the window makes as one
// (every gesture of a group goes into one step). Undoing or redoing a step sets
// each of its parameters back or forth as an ordinary change the host hears,
// one gesture each, so that the host's own undo and automation go on working.
// Changes that come from the host (automation, its own undo) are not steps.
// A step can also be something more than its parameters (a preset loaded, an
// A/B switch): the window makes it unrecorded and notes how to undo and redo
// it. The last `pasosMaximos` steps are kept, for as long as the window is open.
class Historial : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int pasosMaximos = 100;

    explicit Historial (juce::AudioProcessor&);
    ~Historial() override;

    // While one of these lives, every gesture joins one step.
    class Grupo
    {
    public:
        explicit Grupo (Historial& h);
        ~Grupo();
        Grupo (const Grupo&) = delete;
        Grupo& operator= (const Grupo&) = delete;

    private:
        Historial& historial;
    };

    // While one of these lives, no gesture is recorded: the window is making
    // a step it notes itself with `anotar`.
    class SinAnotar
    {
    public:
        explicit SinAnotar (Historial& h);
        ~SinAnotar();
        SinAnotar (const SinAnotar&) = delete;
        SinAnotar& operator= (const SinAnotar&) = delete;

    private:
        Historial& historial;
        const bool antes;
    };
    // A step already made: `deshacer` takes it back and `rehacer` makes it
    // again (their gestures are not recorded either).
    void anotar (std::function<void()> deshacer, std::function<void()> rehacer);

    bool deshacer(); // false if there is nothing to undo
    bool rehacer();
    int pasosAtras() const { return (int) atras.size(); }
    int pasosAdelante() const { return (int) adelante.size(); }

private:
    struct Cambio
    {
        int indice;           // the parameter's index in the processor
        float antes, despues; // normalised
    };
    struct Paso
    {
        std::vector<Cambio> cambios;
        std::function<void()> deshacer, rehacer; // a noted step's; empty for one of gestures
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int indice, bool empieza) override;
    void cerrarPaso();
    void guardarPaso (Paso);
    void aplicar (const Paso&, bool haciaAtras);

    juce::AudioProcessor& procesador;
    std::map<int, float> alEmpezar; // the value each parameter in a gesture held when it began
    Paso enCurso;                   // the changes of the step being made
    int gruposAbiertos = 0;
    bool aplicando = false; // undoing or redoing: the gestures made are not steps
    std::deque<Paso> atras;
    std::vector<Paso> adelante;
};
} // namespace fervox
