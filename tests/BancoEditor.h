#pragma once

// Helpers for the window's tests: a view of the editor's internals, mouse events
// built as the framework builds them, a listener that records what the host sees
// of one parameter, and a recorder of the areas the editor asks to repaint.

#include "editor/Editor.h"
#include "editor/Preferencias.h"
#include "editor/Retrato.h"
#include "editor/Vocabulario.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class SondaEditor
{
public:
    static Editor::Mando& drive (Editor& e) { return e.mandoDrive; }
    static Editor::Mando& caracter (Editor& e) { return e.mandoCaracter; }
    static Editor::Mando& mezcla (Editor& e) { return e.mandoMezcla; }
    static Editor::Mando& salida (Editor& e) { return e.mandoSalida; }
    static juce::ToggleButton& compensar (Editor& e) { return e.botonCompensar; }
    static juce::ToggleButton& techo (Editor& e) { return e.botonTecho; }
    static Editor::EnlaceLogo& enlace (Editor& e) { return e.enlaceLogo; }
    static juce::Component& lienzoZoom (Editor& e) { return e.lienzoZoom; }
    static fervox::CampoValor& campo (Editor& e) { return e.campo; }
    static juce::TooltipWindow& ayuda (Editor& e) { return e.ayuda; }
    static std::array<fervox::BotonCaracter, fervox::numCaracteres>& botonesCaracter (Editor& e)
    {
        return e.botonesCaracter;
    }
    static juce::Image& logo (Editor& e) { return e.logo; }
    static void tick (Editor& e) { e.timerCallback(); }
    static double tiempo (const Editor& e) { return e.tiempo; }
    static float& medidorEntrada (Editor& e) { return e.medidorEntrada; }
    static float& medidorSalida (Editor& e) { return e.medidorSalida; }
    static float picoEntrada (const Editor& e) { return e.picoEntrada; }
    static float picoSalida (const Editor& e) { return e.picoSalida; }
    static juce::Image& fondoCache (Editor& e) { return e.fondoCache; }
    static float escalaCache (const Editor& e) { return e.escalaCache; }
    static juce::Image& fondoReducido (Editor& e) { return e.fondoReducido; }
    static juce::Image& fondoAnimado (Editor& e) { return e.fondoAnimado; }
    static double tiempoFondo (const Editor& e) { return e.tiempoFondo; }
    static const juce::Image& tesela() { return Editor::tesela(); }
};

namespace banco
{
// For a test that gives the window a zoom as a user does, which every window
// opened later reads: the user's settings file is gone before and after it.
struct AjustesLimpios
{
    AjustesLimpios() { fervox::preferencias::archivo().deleteFile(); }
    ~AjustesLimpios() { fervox::preferencias::archivo().deleteFile(); }
};

// A mouse event on `c` at `pos`, pressed at `pulsado`, as the framework delivers it.
inline juce::MouseEvent raton (juce::Component& c, juce::Point<float> pos, juce::Point<float> pulsado,
                               bool arrastrado = false, juce::ModifierKeys teclas = {}, int clics = 1)
{
    const auto ahora = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             pos,
             teclas,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &c,
             &c,
             ahora,
             pulsado,
             ahora,
             clics,
             arrastrado };
}

inline juce::MouseEvent clic (juce::Component& c, juce::Point<float> pos)
{
    return raton (c, pos, pos);
}

// A drag from a component's centre through `pasos`, each a move in pixels and
// whether Shift is held on it, then the release where it ends.
struct Paso
{
    juce::Point<float> movimiento;
    bool shift = false;
};
inline void arrastrar (juce::Component& c, std::initializer_list<Paso> pasos)
{
    const auto centro = c.getLocalBounds().toFloat().getCentre();
    auto punto = centro;
    c.mouseDown (raton (c, centro, centro));
    for (const auto& paso : pasos)
    {
        punto += paso.movimiento;
        const auto teclas = paso.shift ? juce::ModifierKeys::shiftModifier : 0;
        c.mouseDrag (raton (c, punto, centro, true, juce::ModifierKeys (teclas)));
    }
    c.mouseUp (raton (c, punto, centro, true));
}

// What a host sees of one parameter: "inicio", "valor" and "fin", in order.
struct VistaHost : juce::AudioProcessorParameter::Listener
{
    explicit VistaHost (juce::AudioProcessorParameter& p)
        : parametro (p)
    {
        parametro.addListener (this);
    }
    ~VistaHost() override { parametro.removeListener (this); }

    void parameterValueChanged (int, float) override { sucesos.push_back ("valor"); }
    void parameterGestureChanged (int, bool empieza) override { sucesos.push_back (empieza ? "inicio" : "fin"); }

    // Each gesture begun and ended in turn, with one value or more inside: how many there were.
    int gestos() const
    {
        int n = 0;
        bool dentro = false, conValor = false;
        for (const auto& s : sucesos)
        {
            if (s == "inicio" && !dentro)
                dentro = true, conValor = false;
            else if (s == "valor" && dentro)
                conValor = true;
            else if (s == "fin" && dentro && conValor)
                dentro = false, ++n;
            else
                return -1; // a value outside a gesture, or a gesture broken
        }
        return dentro ? -1 : n;
    }

    juce::AudioProcessorParameter& parametro;
    std::vector<std::string> sucesos;
};

// Installed as a component's cached image, it sees every repaint request the component makes.
struct Repintados : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++completos;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& zona) override
    {
        zonas.push_back (zona);
        return true;
    }
    void releaseResources() override {}

    void olvidar()
    {
        completos = 0;
        zonas.clear();
    }

    int completos = 0;
    std::vector<juce::Rectangle<int>> zonas;
};
} // namespace banco
