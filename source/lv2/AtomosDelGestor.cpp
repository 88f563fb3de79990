#include "AtomosDelGestor.h"

#include <cstdlib>

namespace fervox::lv2
{
#if JUCE_LINUX || JUCE_BSD
AtomosDelGestor::AtomosDelGestor()
{
    // A window system already started has looked them up: too late, and done
    // before for this process by the instance that started it.
    if (juce::XWindowSystem::getInstanceWithoutCreating() != nullptr)
        return;
    auto* x = juce::X11Symbols::getInstance(); // the framework's own binding to Xlib, loaded at run time
    if (!x->loadAllSymbols())
        return;
    // The display the window system opens: DISPLAY's, or :0.0.
    const char* nombre = std::getenv ("DISPLAY");
    pantalla = x->xOpenDisplay (nombre != nullptr && *nombre != '\0' ? nombre : ":0.0");
    if (pantalla == nullptr)
        return;
    for (const char* atomo : { "WM_PROTOCOLS", "WM_STATE" })
        x->xInternAtom (pantalla, atomo, False); // made if missing
}

void AtomosDelGestor::soltar()
{
    if (pantalla != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (pantalla);
    pantalla = nullptr;
}
#else
AtomosDelGestor::AtomosDelGestor() = default;
void AtomosDelGestor::soltar() {}
#endif
} // namespace fervox::lv2
