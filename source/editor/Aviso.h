#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fervox
{
// A short message the window gives for a few seconds, in the help texts'
// bubble, centred under the control it is about: why a preset could not be
// read or saved. Screen readers are told it too. Clicks go through it.
class Aviso : public juce::Component, private juce::Timer
{
public:
    Aviso();

    // Shows `texto` under `control` (both in the parent's coordinates).
    void mostrar (const juce::String& texto, juce::Rectangle<int> control);
    const juce::String& texto() const { return mensaje; }

    void paint (juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override;

    juce::String mensaje;
};
} // namespace fervox
