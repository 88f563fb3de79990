#include "Controles.h"

namespace fervox
{
namespace
{
constexpr int grupoCaracteres = 1;
} // namespace

bool esPulsacion (const juce::KeyPress& tecla)
{
    return !tecla.getModifiers().isAnyModifierKeyDown() &&
           (tecla.isKeyCode (juce::KeyPress::spaceKey) || tecla.isKeyCode (juce::KeyPress::returnKey));
}

bool Interruptor::keyPressed (const juce::KeyPress& tecla)
{
    if (!esPulsacion (tecla) || !isEnabled())
        return false;
    setToggleState (!getToggleState(), juce::sendNotificationSync); // heard as a click
    return true;
}

BotonCaracter::BotonCaracter()
    : juce::Button ({})
{
    setInterceptsMouseClicks (false, false);
    // One of four choices: a screen reader names it a radio button, the one in force checked.
    setToggleable (true);
    setRadioGroupId (grupoCaracteres, juce::dontSendNotification);
}

bool BotonCaracter::keyPressed (const juce::KeyPress& tecla)
{
    if (!esPulsacion (tecla) || !isEnabled())
        return false;
    if (onClick)
        onClick();
    return true;
}
} // namespace fervox
