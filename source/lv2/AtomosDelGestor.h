#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fervox::lv2
{
// The atoms of a window manager's that the framework's X11 window system
// (7.0.5) looks up without making them (XInternAtom, only if they exist) and
// then names in its requests whatever it found: WM_PROTOCOLS, to give each
// window its protocols, and WM_STATE, to read whether a window is minimised,
// which it asks whenever it checks that a window shows. On a server where no
// window manager has run neither exists, the framework sends atom 0 (None),
// and the server answers BadAtom: a host that keeps Xlib's own error handler
// dies of it. The window system looks them up once, as it starts with the
// plug-in's message thread; made on its display before then, they are found.
//
// The connection they are made on stays open until soltar(), called once the
// window system has its own: were it the server's only client, closing it
// would reset the server, and the atoms would go with it.
class AtomosDelGestor
{
public:
    AtomosDelGestor();
    ~AtomosDelGestor() { soltar(); }
    AtomosDelGestor (const AtomosDelGestor&) = delete;
    AtomosDelGestor& operator= (const AtomosDelGestor&) = delete;

    void soltar();

private:
#if JUCE_LINUX || JUCE_BSD
    ::Display* pantalla = nullptr;
#endif
};
} // namespace fervox::lv2
