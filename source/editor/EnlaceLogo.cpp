#include "Editor.h"

namespace
{
// FERVOX_WEB_HOST is a build setting: the maker's bare host name.
const char* const hostFabricante = FERVOX_WEB_HOST;

juce::URL paginaFabricante()
{
    return juce::URL (juce::String ("https://") + hostFabricante);
}
} // namespace

Editor::EnlaceLogo::EnlaceLogo()
    : abrir ([] (const juce::URL& url) { url.launchInDefaultBrowser(); })
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip (hostFabricante);
}

Editor::EnlaceLogo::~EnlaceLogo() = default;

void Editor::EnlaceLogo::mouseUp (const juce::MouseEvent& e)
{
    // Only a click released on the logo opens the page: not the end of a drag, not a release elsewhere.
    // The test is on the link's own area, so it holds whether or not the window is on screen yet.
    if (e.mouseWasDraggedSinceMouseDown() || !getLocalBounds().contains (e.getPosition()))
        return;

    if (abrir != nullptr)
        abrir (paginaFabricante());
}
