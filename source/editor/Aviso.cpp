#include "Aviso.h"

namespace fervox
{
namespace
{
constexpr int milisegundos = 4000; // long enough to read a sentence twice
constexpr int debajo = 6;          // clear of the control, as the help texts are
} // namespace

Aviso::Aviso()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void Aviso::mostrar (const juce::String& t, juce::Rectangle<int> control)
{
    mensaje = t;
    // The help texts' size for it, from the look-and-feel that draws them.
    const auto caja = getLookAndFeel().getTooltipBounds (t, {}, { 0, 0, 100000, 100000 });
    const auto area = getParentComponent() != nullptr ? getParentComponent()->getLocalBounds() : control;
    setBounds (caja.withPosition (control.getCentreX() - caja.getWidth() / 2, control.getBottom() + debajo)
                   .constrainedWithin (area));
    setVisible (true);
    toFront (false);
    repaint();
    startTimer (milisegundos);
    if (auto* accesible = getAccessibilityHandler())
        accesible->postAnnouncement (t, juce::AccessibilityHandler::AnnouncementPriority::high);
}

void Aviso::timerCallback()
{
    stopTimer();
    setVisible (false);
    mensaje.clear();
}

void Aviso::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTooltip (g, mensaje, getWidth(), getHeight());
}

std::unique_ptr<juce::AccessibilityHandler> Aviso::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::tooltip);
}
} // namespace fervox
