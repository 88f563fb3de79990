#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's look-and-feel: the embedded fonts, the tooltip colours, and the
// drawing of the knobs (the drive knob as the large "heroe", the others small)
// and of the on/off switches. Everything else is painted by the editor.
class EstiloFervox : public juce::LookAndFeel_V4
{
public:
    EstiloFervox();
    ~EstiloFervox() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider&) override;

    // Extra-bold (800) and bold (700) faces of the embedded family, at a given height.
    juce::Font fuente (float altura) const;
    juce::Font fuenteMedia (float altura) const;

private:
    void dibujarHeroe (juce::Graphics&, juce::Rectangle<float> caja, float angulo, float posicion, float inicio,
                       float fin, double valor) const;
    void dibujarPequeno (juce::Graphics&, juce::Rectangle<float> caja, float angulo, float inicio, float fin,
                         juce::Range<double> rango) const;

    juce::Typeface::Ptr tipoExtra;
    juce::Typeface::Ptr tipoNegrita;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EstiloFervox)
};
