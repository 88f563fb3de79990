// The window played from the keyboard: Tab's order, the focus ring while the
// keyboard is in use, and undo and redo.

#include "Editor.h"
#include "GeometriaMandos.h"
#include "Vocabulario.h"

#include <algorithm>

using namespace fervox;

namespace
{
// The focus ring: a dark band with a yellow line inside it, seen on the yellow
// backdrop and on the dark screens alike, 5 px clear of its control.
constexpr float holguraFoco = 5.0f;
constexpr float bandaFoco = 6.0f;
constexpr float lineaFoco = 2.5f;
const juce::Colour colorBandaFoco = col::tinta.withAlpha ((juce::uint8) 0xB0);
} // namespace

std::vector<juce::Component*> Editor::controlesEnOrden()
{
    // The header from the left, then the cards from the left: the character's knob
    // and its names, the drive, mix and output.
    std::vector<juce::Component*> orden { &enlaceLogo,
                                          &selectorPresets.botonAnterior(),
                                          &selectorPresets.botonNombre(),
                                          &selectorPresets.botonSiguiente(),
                                          &selectorAB,
                                          &botonCompensar,
                                          &botonTecho,
                                          &mandoCaracter.slider };
    for (auto& b : botonesCaracter)
        orden.push_back (&b);
    for (auto* m : { &mandoDrive, &mandoMezcla, &mandoSalida })
        orden.push_back (&m->slider);
    return orden;
}

void Editor::moverFoco (bool adelante)
{
    const auto orden = controlesEnOrden();
    const auto donde = std::find (orden.begin(), orden.end(), juce::Component::getCurrentlyFocusedComponent());
    const int n = (int) orden.size();
    // From outside the controls, the first or the last; past either end, round again.
    const int actual = donde == orden.end() ? (adelante ? -1 : n) : (int) (donde - orden.begin());
    conTeclado = true;
    orden[(size_t) ((actual + (adelante ? 1 : -1) + n) % n)]->grabKeyboardFocus();
    repaint();
}

bool Editor::keyPressed (const juce::KeyPress& tecla)
{
    // Keys the focused control did not take come here: Tab, and undo and redo
    // (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y; Cmd on macOS). With nothing to undo or
    // redo the key is left to the host.
    const auto teclas = tecla.getModifiers();
    if (teclas.isAltDown())
        return false;
    if (teclas.isCommandDown())
    {
        const auto letra = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) tecla.getKeyCode());
        const bool rehacer = (letra == 'Z' && teclas.isShiftDown()) || (letra == 'Y' && !teclas.isShiftDown());
        if (!rehacer && letra != 'Z')
            return false;
        const bool hecho = rehacer ? historial.rehacer() : historial.deshacer();
        mostrarPreset(); // a step may have been a preset or an A/B switch
        return hecho;
    }
    if (!tecla.isKeyCode (juce::KeyPress::tabKey))
        return false;
    moverFoco (!teclas.isShiftDown());
    return true;
}

void Editor::dejarTeclado (const juce::Component* donde)
{
    if (donde == &campo || campo.isParentOf (donde))
        return; // placing the caret in the field
    focoMostrado = nullptr;
    if (conTeclado)
    {
        conTeclado = false;
        repaint();
    }
    // A control keeps no focus the user cannot see: the window takes it back.
    const auto orden = controlesEnOrden();
    if (std::find (orden.begin(), orden.end(), juce::Component::getCurrentlyFocusedComponent()) != orden.end())
        grabKeyboardFocus();
}

juce::Rectangle<float> Editor::zonaDeFoco (const juce::Component& c) const
{
    for (int i = 0; i < numCaracteres; ++i)
        if (&c == &botonesCaracter[(size_t) i])
            return celdaCaracter (i);
    if (&c == &mandoDrive.slider)
    {
        const auto heroe = geometria::medirHeroe (mandoDriveZona.toFloat());
        return juce::Rectangle<float> (2.0f * heroe.R, 2.0f * heroe.R).withCentre (heroe.centro);
    }
    return c.getBounds().toFloat();
}

void Editor::mostrarFoco (juce::Component& c)
{
    conTeclado = true;
    focoMostrado = &c;
    repaint();
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    if (!conTeclado)
        return;
    const auto orden = controlesEnOrden();
    auto* foco = focoMostrado != nullptr ? focoMostrado : juce::Component::getCurrentlyFocusedComponent();
    if (std::find (orden.begin(), orden.end(), foco) == orden.end())
        return;
    g.addTransform (lienzoZoom.getTransform());
    const bool redondo = dynamic_cast<juce::Slider*> (foco) != nullptr;
    const auto zona = zonaDeFoco (*foco).expanded (holguraFoco + bandaFoco / 2.0f);
    const float esquina = redondo ? zona.getHeight() / 2.0f : std::min (zona.getHeight() / 2.0f, radio::pantalla);
    g.setColour (colorBandaFoco);
    g.drawRoundedRectangle (zona, esquina, bandaFoco);
    g.setColour (col::amarillo);
    g.drawRoundedRectangle (zona, esquina, lineaFoco);
}
