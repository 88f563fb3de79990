#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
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
// The last `pasosMaximos` steps are kept, for as long as the window is open.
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
    using Paso = std::vector<Cambio>;

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int indice, bool empieza) override;
    void cerrarPaso();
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
