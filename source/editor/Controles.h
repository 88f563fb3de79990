#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The window's buttons as the keyboard plays them: space or Return presses the
// one with the keyboard's focus, at once, and no other key does anything.
namespace fervox
{
bool esPulsacion (const juce::KeyPress&);

// An on/off switch: a press flips it, as a click does.
struct Interruptor : juce::ToggleButton
{
    bool keyPressed (const juce::KeyPress&) override;
};

// One of the four character names over the curve screen. The editor paints it
// and takes its clicks (where the button is released counts); this component
// gives it the keyboard's focus, its accessible name and state, and its press.
struct BotonCaracter : juce::Button
{
    BotonCaracter();
    void paintButton (juce::Graphics&, bool, bool) override {}
    bool keyPressed (const juce::KeyPress&) override;
};
} // namespace fervox
