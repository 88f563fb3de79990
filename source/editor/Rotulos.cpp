/*
 * Draws labels in boxes sized from their measured text; centring only works out a left edge and
 * reuses the left-aligned draw.
 */
#include "Rotulos.h"

#include "CompatJuce.h"

namespace fervox::rotulo
{
namespace
{
constexpr float holgura = 4.0f; // the box's extra width, so the last glyph is never clipped
}

void aLaIzquierda (juce::Graphics& g, const juce::Font& fuente, const juce::String& texto, float x, float y, float alto)
{
    const float ancho = compat::anchoTexto (fuente, texto);
    g.setFont (fuente);
    g.drawText (texto, juce::Rectangle<float> (x, y, ancho + holgura, alto), juce::Justification::centredLeft, false);
}

void centrado (juce::Graphics& g, const juce::Font& fuente, const juce::String& texto, float centro, float y,
               float alto)
{
    // The slack stays out of the halving: text 40 wide centred on 100 starts at 80.
    aLaIzquierda (g, fuente, texto, centro - compat::anchoTexto (fuente, texto) / 2.0f, y, alto);
}
} // namespace fervox::rotulo
