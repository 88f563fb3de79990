/*
 * Builds an editor window held at a chosen zoom and clock time, and paints a component offscreen
 * through a scaled graphics context; retratar joins the image sizing and the painting.
 */
#include "Retrato.h"

#include "Zoom.h"

namespace fervox
{
std::unique_ptr<Editor> abrirVentanaQuieta (Procesador& procesador, double segundos, float zoom)
{
    auto ventana = std::make_unique<Editor> (procesador);
    ventana->ponerZoom (zoom);
    ventana->asentarMedidores(); // moves the clock too: set it afterwards
    ventana->ponerReloj (segundos);
    return ventana;
}

juce::Image imagenDeVentana (float escala, float zoom)
{
    const auto tamano = zoom::tamano (zoom);
    return juce::Image (juce::Image::RGB, juce::roundToInt ((float) tamano.getWidth() * escala),
                        juce::roundToInt ((float) tamano.getHeight() * escala), true);
}

void pintarVentana (juce::Component& ventana, juce::Image& imagen, float escala,
                    std::optional<juce::Rectangle<int>> zona)
{
    juce::Graphics g (imagen);
    g.addTransform (juce::AffineTransform::scale (escala));
    // Clipped after the scale is added, so the zone is in unscaled pixels: at escala 2, a 10 by 10
    // zone covers 20 by 20 image pixels.
    g.reduceClipRegion (zona.value_or (ventana.getLocalBounds()));
    ventana.paintEntireComponent (g, true);
}

juce::Image retratar (juce::Component& ventana, float escala, std::optional<juce::Rectangle<int>> zona)
{
    // The zoom is recovered from the width alone: a component 1.5 times as wide as lienzo gives
    // 1.5.
    auto imagen = imagenDeVentana (escala, (float) ventana.getWidth() / lienzo.getWidth());
    pintarVentana (ventana, imagen, escala, zona);
    return imagen;
}
} // namespace fervox
