#pragma once

#include <juce_graphics/juce_graphics.h>

// The two font calls the editor needs, written once for both the JUCE 7 line
// (which has no FontOptions and no GlyphArrangement::getStringBounds) and newer ones.
namespace fervox::compat
{
// A font of the given height made from a typeface object, every other option at its default.
inline juce::Font fuenteDe (const juce::Typeface::Ptr& tipo, float altura)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (tipo).withHeight (altura));
#else
    return juce::Font (tipo).withHeight (altura);
#endif
}

// Width of a single line of text as laid out with this font.
inline float anchoTexto (const juce::Font& fuente, const juce::String& texto)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringBounds (fuente, texto).getWidth();
#else
    juce::GlyphArrangement glifos;
    glifos.addLineOfText (fuente, texto, 0.0f, 0.0f);
    return glifos.getBoundingBox (0, -1, true).getWidth();
#endif
}
} // namespace fervox::compat
