#pragma once

#include "Primitivas.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The window's look-and-feel: the embedded fonts, the tooltips and the popup
// menus (the embedded family at the body text size, in the palette's colours,
// on the dark of the screens), and the drawing of the knobs (the drive knob as
// the large "heroe", the others small) and of the on/off switches. Everything
// else is painted by the editor.
class EstiloFervox : public juce::LookAndFeel_V4
{
public:
    EstiloFervox();
    ~EstiloFervox() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& texto, juce::Point<int> posicion,
                                           juce::Rectangle<int> area) override;
    void drawTooltip (juce::Graphics&, const juce::String& texto, int width, int height) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool separador, bool activo,
                            bool resaltado, bool marcado, bool conSubmenu, const juce::String& texto,
                            const juce::String& atajo, const juce::Drawable* icono,
                            const juce::Colour* colorTexto) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& nombre) override;
    juce::Font getPopupMenuFont() override;

    // What a help text must leave in view: the control under a point of the
    // tooltip's parent and the value it changes. Empty, or not set: only the
    // point itself. The tip goes beside it, below where there is room.
    std::function<juce::Rectangle<float> (juce::Point<float>)> zonaDeAyuda;

    // The size of the window's body texts (switches, read-outs, help texts).
    static constexpr float alturaCuerpo = 12.0f;

    // Extra-bold (800) and bold (700) faces of the embedded family, at a given height.
    juce::Font fuente (float altura) const;
    juce::Font fuenteMedia (float altura) const;

private:
    juce::TextLayout maquetarAyuda (const juce::String& texto, juce::Colour color) const;
    void dibujarHeroe (juce::Graphics&, juce::Rectangle<float> caja, float angulo, float posicion, float inicio,
                       float fin, double valor) const;
    void dibujarPequeno (juce::Graphics&, juce::Rectangle<float> caja, float angulo, float inicio, float fin,
                         juce::Range<double> rango) const;

    juce::Typeface::Ptr tipoExtra;
    juce::Typeface::Ptr tipoNegrita;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EstiloFervox)
};
