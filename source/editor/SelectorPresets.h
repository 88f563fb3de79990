#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fervox
{
// The header's preset selector: a glass pill with the preset in use named in
// the middle, a dot after the name once a setting has moved from it, and an
// arrow either side that steps to the previous or the next preset. A click on
// the name opens the preset menu.
class SelectorPresets : public juce::Component
{
public:
    SelectorPresets();

    void ponerNombre (const juce::String& nombre, bool modificado);
    const juce::String& nombre() const { return nombreEnUso; }
    bool modificado() const { return marcado; }
    // The three parts, for the keyboard's order and for tests.
    juce::Button& botonAnterior() { return anterior; }
    juce::Button& botonNombre() { return central; }
    juce::Button& botonSiguiente() { return siguiente; }

    // Where the name is written, in the selector's coordinates: the field that
    // names a preset to save opens over it.
    juce::Rectangle<int> zonaNombre() const;

    std::function<void()> alAnterior, alSiguiente, alMenu;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // A part of the pill: it paints only its own mark over the pill; the
    // selector paints the pill and the name.
    struct Parte : juce::Button
    {
        enum class Marca
        {
            ninguna,
            izquierda,
            derecha
        };
        Parte (Marca);
        void paintButton (juce::Graphics&, bool resaltado, bool pulsado) override;
        bool keyPressed (const juce::KeyPress&) override;
        const Marca marca;
    };

    void describir();

    Parte anterior { Parte::Marca::izquierda }, central { Parte::Marca::ninguna }, siguiente { Parte::Marca::derecha };
    juce::String nombreEnUso, titulo, tituloMarcado;
    bool marcado = false;
};
} // namespace fervox
