#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fervox
{
// A knob as the window plays it: the framework's rotary slider, with
//   - a drag that moves a tenth as far while Shift is held, taken from where
//     the knob stands, so pressing or letting go of Shift mid-drag never jumps;
//   - a wheel notch and an arrow key of a round amount (the `muesca`), a tenth
//     of it with Shift; Page Up and Page Down ten notches, Home and End the ends;
//   - each of these one host gesture, as the framework's double-click and
//     Alt-click reset already are;
//   - a right-click, and a click on its read-out, handed to the window.
// Moves finer than the parameter's step add up: ten Shift notches of 0.1 %
// make one step of 1 %, as a tenth of a notch should.
class Perilla : public juce::Slider
{
public:
    Perilla();

    // The amount one notch moves, in the parameter's units.
    void ponerMuesca (double enUnidades) { muesca = enUnidades; }

    // A right-click anywhere on the knob; the knob itself does nothing then.
    std::function<void (const juce::MouseEvent&)> alMenu;
    // The read-out drawn on the knob, in its own coordinates (empty: none), and a
    // single click there, called once a double-click can no longer follow.
    juce::Rectangle<float> lectura;
    std::function<void()> alClicLectura;

    // Moves the knob by `muescas` notches as one gesture (a fraction adds up).
    void moverMuescas (double muescas);
    // Sets it to `valor` in its units as one gesture, if that changes it.
    void ponerComoGesto (double valor);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // How much finer Shift makes a drag, a notch or an arrow.
    static constexpr double fino = 0.1;
    // Page Up and Page Down, in notches.
    static constexpr double muescasGruesas = 10.0;

private:
    double enPaso (double valor) const;
    bool mismoValor (double a, double b) const;
    // The value with what the parameter's step has not yet taken of it.
    double valorSinRedondear();
    void llevarA (double valor); // sets the value as it stands, snapped by the range

    double muesca = 1.0;
    double acumulado = 0.0; // unsnapped, valid while the knob stands at `dejado`
    double dejado = 0.0;
    bool arrastrando = false;
    juce::Point<float> ultimoPunto;

    // A click on the read-out waits out the double-click time: a double-click resets instead.
    struct Espera : juce::Timer
    {
        std::function<void()> alTerminar;
        void timerCallback() override
        {
            stopTimer();
            if (alTerminar)
                alTerminar();
        }
    } espera;
};
} // namespace fervox
