#pragma once

#include "AtomosDelGestor.h"
#include "Puertos.h"
#include "processor/Procesador.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <lv2/core/lv2.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <vector>

namespace fervox::lv2
{
// One instance of the plug-in as an LV2 host sees it: the processor, its
// ports, and the framework's message thread that the window and the
// parameters' listeners need. The window's side (InterfazLv2.cpp) reaches it
// through the host's instance access.
class InstanciaLv2
{
public:
    InstanciaLv2 (double frecuencia, const LV2_Feature* const* funciones);

    void conectar (std::uint32_t puerto, void* datos) noexcept;
    void activar();
    void desactivar();
    void ejecutar (std::uint32_t muestras) noexcept;

    Procesador& procesador() noexcept { return proc; }
    int numParametros() const noexcept { return (int) parametros.size(); }
    juce::RangedAudioParameter& parametro (int i) const noexcept { return *parametros[(size_t) i]; }

private:
    void leerControles() noexcept;
    void escribirSalidas() noexcept;

    juce::ScopedJuceInitialiser_GUI juce;
    AtomosDelGestor atomosDelGestor; // before the message thread, which starts the window system
#if JUCE_LINUX || JUCE_BSD
    juce::SharedResourcePointer<juce::MessageThread> hiloDeMensajes;
#endif
    Procesador proc;
    const double frecuencia;
    int bloqueMaximo;
    std::vector<juce::RangedAudioParameter*> parametros;
    std::vector<float*> puertos;
    // The value each parameter port held when it was last read: only a port
    // that moves sets its parameter, so the window's own changes stand until
    // the host has taken them.
    std::vector<float> ultimos;
    bool primeraLectura = true;
    juce::MidiBuffer midi;
};
} // namespace fervox::lv2
