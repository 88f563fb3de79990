#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fervox
{
// The header's A/B pair: a glass pill holding the two letters, the one in
// force on a dark pill in yellow. It is one button: a click anywhere on it,
// or space or Return, switches to the other setting (onClick).
class SelectorAB : public juce::Button
{
public:
    SelectorAB();

    void ponerActiva (bool esB);
    bool activaB() const { return enB; }

    void paintButton (juce::Graphics&, bool resaltado, bool pulsado) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    bool enB = false;
};
} // namespace fervox
