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

    abrirPagina();
}

void Editor::EnlaceLogo::abrirPagina()
{
    if (abrir != nullptr)
        abrir (paginaFabricante());
}

bool Editor::EnlaceLogo::keyPressed (const juce::KeyPress& tecla)
{
    if (!fervox::esPulsacion (tecla))
        return false;
    abrirPagina();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> Editor::EnlaceLogo::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::hyperlink,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { abrirPagina(); }));
}
