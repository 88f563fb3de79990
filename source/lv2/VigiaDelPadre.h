#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace fervox::lv2
{
// The host's parent window, watched for its size. A host may resize the window
// it gave us and nothing else, expecting the UI inside to follow; the
// framework's window system (7.0.5) only hears of its own windows, and our X
// window stays as it was in a larger or smaller parent. The parent's
// ConfigureNotify events come here on an X connection of this watcher's own, so
// that no other reader of the framework's connection takes them first; it is
// read only when asked, on the UI's thread, and never waits on the server.
class VigiaDelPadre
{
public:
    explicit VigiaDelPadre (void* padre);
    ~VigiaDelPadre();
    VigiaDelPadre (const VigiaDelPadre&) = delete;
    VigiaDelPadre& operator= (const VigiaDelPadre&) = delete;

    // The parent's size if it has changed since the last call (or since it was
    // first read), from what the server has sent so far.
    std::optional<juce::Rectangle<int>> tamanoNuevo();

private:
#if JUCE_LINUX || JUCE_BSD
    ::Display* pantalla = nullptr;
    ::Window padre = 0;
#endif
    juce::Rectangle<int> visto; // the parent's size last seen
};
} // namespace fervox::lv2
