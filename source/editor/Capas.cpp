// The window is painted in layers so that 30 repaints a second stay cheap: a
// static layer at the display's physical resolution, an animated backdrop drawn
// at a sixth of the size and stretched, their composite, and the live parts on top.

#include "Decorado.h"
#include "Editor.h"
#include "Vocabulario.h"

#include <algorithm>

using namespace fervox;

namespace
{
const juce::Rectangle<float> lienzo { 0.0f, 0.0f, 900.0f, 480.0f };

// The backdrop is drawn at a sixth of the canvas in each direction; stretching it blurs the glows.
constexpr int anchoReducido = 150;
constexpr int altoReducido = 80;
constexpr float reduccion = 1.0f / 6.0f;

// The noise tile: about 7 % faint white specks and 11 % faint ink specks, the same on every run.
constexpr int ladoTesela = 256;
constexpr int semillaRuido = 808;
constexpr float parteBlanca = 0.07f;
constexpr float parteTinta = 0.18f; // up to here, after the white part
const juce::Colour motaBlanca = juce::Colours::white.withAlpha ((juce::uint8) 0x1A);
const juce::Colour motaTinta = col::tinta.withAlpha ((juce::uint8) 0x12);

juce::AffineTransform estirar (const juce::Image& imagen, juce::Rectangle<float> destino)
{
    return juce::AffineTransform::scale (destino.getWidth() / (float) imagen.getWidth(),
                                         destino.getHeight() / (float) imagen.getHeight());
}
} // namespace

const juce::Image& Editor::tesela()
{
    static const juce::Image ruido = []
    {
        juce::Image imagen (juce::Image::ARGB, ladoTesela, ladoTesela, true);
        juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::writeOnly);
        juce::Random azar (semillaRuido);
        for (int y = 0; y < ladoTesela; ++y)
        {
            for (int x = 0; x < ladoTesela; ++x)
            {
                const float v = azar.nextFloat();
                datos.setPixelColour (x, y,
                                      v < parteBlanca  ? motaBlanca
                                      : v < parteTinta ? motaTinta
                                                       : juce::Colours::transparentBlack);
            }
        }
        return imagen;
    }();
    return ruido;
}

void Editor::paint (juce::Graphics& g)
{
    const float escala = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (fondoCache.isNull() || escala != escalaCache)
        construirCapaEstatica (escala);

    const int ancho = juce::roundToInt (lienzo.getWidth() * escala);
    if (fondoAnimado.isNull() || fondoAnimado.getWidth() != ancho || tiempoFondo != tiempo)
        componerFondo (escala);

    g.drawImageTransformed (fondoAnimado, estirar (fondoAnimado, lienzo));

    pintarCabecera (g, false, true);
    pintarDrive (g, false, true);
    pintarCaracter (g, false, true);
    pintarDerecha (g, false, true);
    pintarPie (g);
}

void Editor::construirCapaEstatica (float escala)
{
    escalaCache = escala;
    tiempoFondo = -1.0;
    fondoCache = juce::Image (juce::Image::ARGB, juce::roundToInt (lienzo.getWidth() * escala),
                              juce::roundToInt (lienzo.getHeight() * escala), true);
    {
        juce::Graphics g (fondoCache);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarDecorado (g);
    }
    {
        // The noise is laid in physical pixels: one tile pixel per screen pixel at any scale.
        juce::Graphics g (fondoCache);
        g.setTiledImageFill (tesela(), 0, 0, 1.0f);
        g.fillAll();
    }
    {
        juce::Graphics g (fondoCache);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarCabecera (g, true, false);
        pintarDrive (g, true, false);
        pintarCaracter (g, true, false);
        pintarDerecha (g, true, false);
    }
}

void Editor::componerFondo (float escala)
{
    const int ancho = juce::roundToInt (lienzo.getWidth() * escala);
    if (fondoAnimado.isNull() || fondoAnimado.getWidth() != ancho)
        fondoAnimado = juce::Image (juce::Image::ARGB, ancho, juce::roundToInt (lienzo.getHeight() * escala), false);

    juce::Graphics g (fondoAnimado);
    g.addTransform (juce::AffineTransform::scale (escala));

    if (fondoReducido.isNull())
        fondoReducido = juce::Image (juce::Image::ARGB, anchoReducido, altoReducido, false);
    {
        juce::Graphics reducido (fondoReducido);
        reducido.addTransform (juce::AffineTransform::scale (reduccion));
        pintarFondo (reducido);
    }

    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImageTransformed (fondoReducido, estirar (fondoReducido, getLocalBounds().toFloat()));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (fondoCache, estirar (fondoCache, lienzo));

    tiempoFondo = tiempo;
}
