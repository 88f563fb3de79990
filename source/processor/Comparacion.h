#pragma once

// The two settings the window compares, A and B, and the preset each one came
// from. The active one is what the parameters hold; the other is kept here.
// Both go into the plug-in's state. Everything here runs on the message
// thread: the audio thread only ever sees the parameters move. A host may
// save or restore the state from a thread of its own, so what is kept here is
// read and written under a lock, never held while the host hears of a change.

#include "BibliotecaPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace fervox
{
class Comparacion
{
public:
    enum class Letra
    {
        a,
        b
    };

    // Where a setting came from, as the window names it.
    struct Origen
    {
        juce::String nombre;   // empty: none known (a state from before A/B, say)
        juce::String grupo;    // a user's preset's subfolder; empty at the top
        bool deFabrica = true; // a factory preset, or a user's file
        bool operator== (const Origen&) const;
    };

    // All that Comparacion holds, to undo and redo a step (a preset loaded, a
    // switch, a copy) by going back to it.
    struct Foto
    {
        Letra activa;
        presets::Valores activos, otros; // the sound parameters of each
        Origen origenActivo, origenOtro;
        presets::Valores referenciaActiva, referenciaOtra; // what each origin set
        bool tocadoActivo, tocadoOtro;                     // marked modified whatever the values
    };

    // Starts with A and B both at the defaults, from the factory's "Defecto".
    explicit Comparacion (juce::AudioProcessor&);

    Letra activa() const;
    // Swaps A and B: every sound parameter whose value differs is set as one
    // host gesture.
    void cambiar();
    // The active setting, and its origin, copied over the other.
    void copiarEnLaOtra();

    // The active setting's origin, and whether it has moved from what that
    // origin set (by any means: the window, the host, automation).
    // By value: a host may restore a state on another thread meanwhile.
    Origen origen() const;
    bool modificado() const;

    // Sets the sound parameters to `valores` (the missing ones to their
    // defaults), one host gesture for each that changes, as the active
    // setting's new origin.
    void cargar (const presets::Valores& valores, const Origen&);
    // The active setting saved as `origen`: it is now that, unmodified.
    void nombrar (const Origen&);

    Foto foto() const;
    void volver (const Foto&); // parameters as gestures, as cargar does

    // The state: `escribir` adds this to the tree the processor saves (a
    // child of its root); `leer` takes it from a restored tree, which it must
    // check as hostile input, and removes it. A tree without it, from before
    // A/B, gives B equal to A, with no origin named.
    void escribir (juce::ValueTree& raiz) const;
    void leer (juce::ValueTree& raiz);

private:
    // A setting as kept: where it came from, what that set, and whether a
    // restored state marked it modified whatever its values say.
    struct Ajuste
    {
        Origen origen;
        presets::Valores referencia;
        bool tocado = false;
    };

    // A sound parameter: its row of the table and the processor's parameter.
    struct DeSonido
    {
        const DescripcionParametro* fila;
        juce::RangedAudioParameter* parametro;
    };

    presets::Valores actuales() const;
    // Each sound parameter's value in `valores` as the parameter would take
    // it (limited, snapped), its default where there is none.
    presets::Valores tomados (const presets::Valores& valores) const;
    bool iguales (const presets::Valores& x, const presets::Valores& y) const;
    // The parameters set to `valores` (the defaults where it has none), one
    // host gesture for each that changes.
    void fijar (const presets::Valores& valores);

    juce::AudioProcessor& procesador;
    std::vector<DeSonido> sonido; // in the table's order

    // Guards what follows: a host may save the state from any thread.
    mutable juce::CriticalSection seccion;
    Letra letra = Letra::a;
    Ajuste activo, otro;
    presets::Valores valoresOtro; // the active setting's are the parameters'
};
} // namespace fervox
