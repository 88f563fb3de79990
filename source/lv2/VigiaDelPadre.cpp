#include "VigiaDelPadre.h"

namespace fervox::lv2
{
#if JUCE_LINUX || JUCE_BSD
VigiaDelPadre::VigiaDelPadre (void* p)
{
    auto* x = juce::X11Symbols::getInstance(); // loaded by the window system, which is running
    auto* sistema = juce::XWindowSystem::getInstanceWithoutCreating();
    if (sistema == nullptr || sistema->getDisplay() == nullptr)
        return;
    // The server the framework's windows are on, whatever DISPLAY says now.
    pantalla = x->xOpenDisplay (DisplayString (sistema->getDisplay()));
    if (pantalla == nullptr)
        return;
    padre = (::Window) reinterpret_cast<juce::pointer_sized_uint> (p);
    ::Window raiz = 0;
    int xx = 0, yy = 0;
    unsigned int ancho = 0, alto = 0, borde = 0, profundidad = 0;
    // Selected before the size is read, so that no change falls between the two.
    x->xSelectInput (pantalla, padre, StructureNotifyMask);
    if (x->xGetGeometry (pantalla, padre, &raiz, &xx, &yy, &ancho, &alto, &borde, &profundidad) == 0)
    {
        x->xCloseDisplay (pantalla);
        pantalla = nullptr;
        return;
    }
    visto = { (int) ancho, (int) alto };
}

VigiaDelPadre::~VigiaDelPadre()
{
    if (pantalla != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (pantalla);
}

std::optional<juce::Rectangle<int>> VigiaDelPadre::tamanoNuevo()
{
    if (pantalla == nullptr)
        return std::nullopt;
    auto* x = juce::X11Symbols::getInstance();
    auto tamano = visto;
    // Only what has come: XPending reads the connection without blocking.
    while (x->xPending (pantalla) > 0)
    {
        XEvent e;
        x->xNextEvent (pantalla, &e);
        if (e.type == ConfigureNotify && e.xconfigure.window == padre)
            tamano = { e.xconfigure.width, e.xconfigure.height };
    }
    if (tamano == visto)
        return std::nullopt;
    visto = tamano;
    return tamano;
}
#else
VigiaDelPadre::VigiaDelPadre (void*) {}
VigiaDelPadre::~VigiaDelPadre() = default;
std::optional<juce::Rectangle<int>> VigiaDelPadre::tamanoNuevo()
{
    return std::nullopt;
}
#endif
} // namespace fervox::lv2
