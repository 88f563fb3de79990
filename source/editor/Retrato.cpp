/*
 * Renders an editor window into an image: retratar allocates a cleared image at the scale and
 * paints the window through a context scaled to match.
 */
#include "Retrato.h"

namespace fervox
{
std::unique_ptr<Editor> abrirVentanaQuieta (Procesador& procesador, double segundos)
{
    auto ventana = std::make_unique<Editor> (procesador);
    ventana->asentarMedidores(); // moves the clock too: set it afterwards
    ventana->ponerReloj (segundos);
    return ventana;
}

juce::Image imagenDeVentana (float escala)
{
    // At scale 1.5 the 900 by 480 canvas becomes 1350 by 720 pixels.
    return juce::Image (juce::Image::RGB, juce::roundToInt (lienzo.getWidth() * escala),
                        juce::roundToInt (lienzo.getHeight() * escala), true);
}

void pintarVentana (juce::Component& ventana, juce::Image& imagen, float escala, juce::Rectangle<int> zona)
{
    juce::Graphics g (imagen);
    g.addTransform (juce::AffineTransform::scale (escala));
    // Clipping after the scale is added keeps zona in canvas units, not image pixels.
    g.reduceClipRegion (zona);
    ventana.paintEntireComponent (g, true);
}

juce::Image retratar (juce::Component& ventana, float escala, juce::Rectangle<int> zona)
{
    auto imagen = imagenDeVentana (escala);
    pintarVentana (ventana, imagen, escala, zona);
    return imagen;
}
} // namespace fervox
