#include "Primitivas.h"

#include "Sombras.h"
#include "Vocabulario.h"

#include <algorithm>

namespace fervox
{
namespace
{
// A two-stop gradient running straight down the area, top edge to bottom edge.
juce::ColourGradient haciaAbajo (juce::Colour arriba, juce::Colour abajo, juce::Rectangle<float> area)
{
    return { arriba, area.getX(), area.getY(), abajo, area.getX(), area.getBottom(), false };
}

juce::Path rectanguloRedondeado (juce::Rectangle<float> area, float radio)
{
    juce::Path p;
    p.addRoundedRectangle (area, radio);
    return p;
}

// The area shrunk by `margen` on every side, collapsing to zero size rather than going negative.
juce::Rectangle<float> hacia (juce::Rectangle<float> area, float margen)
{
    return { area.getX() + margen, area.getY() + margen, std::max (0.0f, area.getWidth() - 2.0f * margen),
             std::max (0.0f, area.getHeight() - 2.0f * margen) };
}

juce::PathStrokeType trazoRedondo (float ancho)
{
    return { ancho, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::DropShadow sombraDeVidrio (float intensidad)
{
    return { juce::Colours::black.withAlpha (0.12f * intensidad), 26, { 0, 10 } };
}
} // namespace

void prepararSombraDeVidrio (juce::Rectangle<float> area, float radio, juce::Rectangle<int> recorte, float escala)
{
    prepararSombraDeTrazado (sombraDeVidrio (1.0f), rectanguloRedondeado (area, radio), recorte, escala);
}

void vidrio (juce::Graphics& g, juce::Rectangle<float> area, float radio, float intensidad, bool conSombra)
{
    const auto blanco = juce::Colours::white;
    const auto contorno = rectanguloRedondeado (area, radio);

    if (conSombra)
        sombraDeTrazado (g, sombraDeVidrio (intensidad), contorno, &mascarasGuardadas());

    g.setGradientFill (haciaAbajo (blanco.withAlpha (0.46f * intensidad), blanco.withAlpha (0.18f * intensidad), area));
    g.fillPath (contorno);

    // The bright rim: light catching the top edge, fading towards the bottom.
    g.setGradientFill (haciaAbajo (blanco.withAlpha ((juce::uint8) 0xF2), blanco.withAlpha ((juce::uint8) 0x40), area));
    g.strokePath (rectanguloRedondeado (hacia (area, 0.6f), radio), juce::PathStrokeType (1.2f));
}

void oscuroSolido (juce::Graphics& g, juce::Rectangle<float> area, float radio)
{
    g.setGradientFill (haciaAbajo (col::oscuro2, col::oscuro, area));
    g.fillPath (rectanguloRedondeado (area, radio));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.strokePath (rectanguloRedondeado (hacia (area, 0.5f), radio), juce::PathStrokeType (1.0f));
}

void trazoBrillante (juce::Graphics& g, const juce::Path& trazo, float grosor, juce::Colour color, float brillo)
{
    const float halo = std::min (4.0f, 0.9f * grosor);
    const float alfa = 0.09f * brillo;

    // Widest and faintest first; the glow keeps the colour's hue and replaces its alpha.
    for (int paso = 3; paso >= 1; --paso)
    {
        g.setColour (color.withAlpha (alfa * (float) (4 - paso)));
        g.strokePath (trazo, trazoRedondo (grosor + (float) paso * halo));
    }

    g.setColour (color);
    g.strokePath (trazo, trazoRedondo (grosor));
}
} // namespace fervox
