// The window's background: the animated yellow backdrop with its drifting glows,
// and the static marks laid over it (vignette, corner stripes, "808" monogram).

#include "Decorado.h"
#include "Editor.h"
#include "Vocabulario.h"

#include <cmath>

using namespace fervox;

namespace
{
const juce::Point<float> centroLienzo = lienzo.getCentre();

juce::Colour tinta (juce::uint8 alfa)
{
    return col::tinta.withAlpha (alfa);
}

// One glow drifting on a slow Lissajous path: periods in seconds, a phase of its own.
struct Resplandor
{
    juce::Colour color;
    double cx, cy, ax, ay, px, py, fase;
    float radio, opacidad;
};

// Painted in this order, each over the previous.
const Resplandor resplandores[] = {
    { juce::Colours::white, 170, 40, 140, 70, 17, 13, 0.0, 400.0f, 0.40f },
    { col::lima, 800, 440, 150, 60, 19, 15, 1.7, 380.0f, 0.42f },
    { col::naranja, 660, 90, 170, 90, 23, 11, 3.1, 360.0f, 0.34f },
    { col::ambar, 180, 470, 160, 50, 21, 17, 5.2, 320.0f, 0.40f },
};

// The vertical swing runs on a share of the glow's phase, so the paths are not plain ellipses.
constexpr double desfaseVertical = 0.7;

// The vignette darkens only the outer part, from 55 % of the way to the corners.
constexpr float inicioVineta = 0.55f;
constexpr juce::uint8 alfaVineta = 0x21;

// Stripes 9 wide every 22, leaning right by 288 over the window's height.
constexpr float pasoRaya = 22.0f;
constexpr float anchoRaya = 9.0f;
constexpr float inclinacionRaya = 288.0f;
const float primeraRaya = -lienzo.getHeight();
// From a canvas height left of the canvas to a canvas height past its right edge.
const float finRayas = lienzo.getWidth() + lienzo.getHeight();

// The stripes show only near two corners, each lit by a radial gradient fading out.
struct Esquina
{
    juce::Point<float> centro, borde;
    juce::uint8 alfa;
};
const Esquina esquinasRayadas[] = {
    { lienzo.getBottomLeft(), { 330.0f, 250.0f }, 0x13 },
    { lienzo.getTopRight(), { 600.0f, 220.0f }, 0x0F },
};

// The "808" monogram: three glyphs 300 x 270, 44 apart, with rectangular counters.
constexpr float anchoGlifo = 300.0f;
constexpr float altoGlifo = 270.0f;
constexpr float pasoGlifo = 344.0f;
constexpr float radioGlifo = 40.0f;
const juce::Rectangle<float> huecoAltoDelOcho { 104.0f, 62.0f, 92.0f, 42.0f };
const juce::Rectangle<float> huecoBajoDelOcho { 104.0f, 166.0f, 92.0f, 42.0f };
constexpr float radioHuecoOcho = 8.0f;
const juce::Rectangle<float> huecoDelCero { 104.0f, 62.0f, 92.0f, 146.0f };
constexpr float radioHuecoCero = 10.0f;
constexpr float inclinacionMonograma = -0.375f; // x moves by this times y: the top leans right
const juce::Point<float> centroMonograma { 450.0f, 296.0f };
constexpr juce::uint8 alfaRellenoMonograma = 0x09;
constexpr juce::uint8 alfaContornoMonograma = 0x1A;
constexpr float contornoMonograma = 1.6f;

// Where a gradient is fully transparent its fill changes nothing: these clips keep the
// framework from computing it there. The square inside the vignette's clear disc, its
// corners at 0.53 of the radius (inside the 0.55 where the darkening starts), and the
// square around each stripe gradient's circle.
constexpr float claroVineta = 0.53f / juce::MathConstants<float>::sqrt2;

juce::Rectangle<int> alrededor (juce::Point<float> centro, float radio)
{
    return juce::Rectangle<float> (2.0f * radio, 2.0f * radio).withCentre (centro).getSmallestIntegerContainer();
}

void pintarVineta (juce::Graphics& g)
{
    juce::ColourGradient vineta (juce::Colours::transparentBlack, centroLienzo, tinta (alfaVineta), lienzo.getTopLeft(),
                                 true);
    vineta.addColour (inicioVineta, juce::Colours::transparentBlack);
    juce::Graphics::ScopedSaveState estado (g);
    const float lado = claroVineta * centroLienzo.getDistanceFrom (lienzo.getTopLeft());
    g.excludeClipRegion (
        juce::Rectangle<float> (2.0f * lado, 2.0f * lado).withCentre (centroLienzo).toNearestIntEdges());
    g.setGradientFill (vineta);
    g.fillRect (lienzo);
}

void pintarRayas (juce::Graphics& g)
{
    juce::Path rayas;
    const float abajo = lienzo.getBottom();
    for (float x = primeraRaya; x < finRayas; x += pasoRaya)
    {
        rayas.startNewSubPath (x, abajo);
        rayas.lineTo (x + anchoRaya, abajo);
        rayas.lineTo (x + anchoRaya + inclinacionRaya, 0.0f);
        rayas.lineTo (x + inclinacionRaya, 0.0f);
        rayas.closeSubPath();
    }

    for (const auto& e : esquinasRayadas)
    {
        juce::Graphics::ScopedSaveState estado (g);
        if (!g.reduceClipRegion (alrededor (e.centro, e.centro.getDistanceFrom (e.borde))))
            continue;
        g.setGradientFill ({ tinta (e.alfa), e.centro, tinta (0), e.borde, true });
        g.fillPath (rayas);
    }
}

void pintarMonograma (juce::Graphics& g)
{
    juce::Path monograma;
    monograma.setUsingNonZeroWinding (false); // the counters are holes
    for (int glifo = 0; glifo < 3; ++glifo)
    {
        const auto desplazamiento = juce::AffineTransform::translation ((float) glifo * pasoGlifo, 0.0f);
        monograma.addRoundedRectangle (juce::Rectangle<float> (anchoGlifo, altoGlifo).transformedBy (desplazamiento),
                                       radioGlifo);
        const bool esCero = glifo == 1;
        if (esCero)
        {
            monograma.addRoundedRectangle (huecoDelCero.transformedBy (desplazamiento), radioHuecoCero);
        }
        else
        {
            monograma.addRoundedRectangle (huecoAltoDelOcho.transformedBy (desplazamiento), radioHuecoOcho);
            monograma.addRoundedRectangle (huecoBajoDelOcho.transformedBy (desplazamiento), radioHuecoOcho);
        }
    }

    const auto centro = monograma.getBounds().getCentre();
    monograma.applyTransform (
        juce::AffineTransform::translation (-centro).sheared (inclinacionMonograma, 0.0f).translated (centroMonograma));

    g.setColour (tinta (alfaRellenoMonograma));
    g.fillPath (monograma);
    g.setColour (tinta (alfaContornoMonograma));
    g.strokePath (monograma, juce::PathStrokeType (contornoMonograma));
}
} // namespace

void fervox::pintarDecorado (juce::Graphics& g)
{
    pintarVineta (g);
    pintarRayas (g);
    pintarMonograma (g);
}

void Editor::pintarFondo (juce::Graphics& g)
{
    juce::ColourGradient diagonal (col::amarilloClaro, lienzo.getTopLeft(), col::amarilloHondo, lienzo.getBottomRight(),
                                   false);
    diagonal.addColour (0.5, col::amarillo);
    g.setGradientFill (diagonal);
    g.fillRect (lienzo);

    const double t = tiempo;
    auto resplandor = [&g, t] (const Resplandor& r)
    {
        const double w = juce::MathConstants<double>::twoPi * t;
        const auto x = (float) (r.cx + r.ax * std::sin (w / r.px + r.fase));
        const auto y = (float) (r.cy + r.ay * std::cos (w / r.py + desfaseVertical * r.fase));
        g.setGradientFill ({ r.color.withAlpha (r.opacidad), x, y, r.color.withAlpha (0.0f), x + r.radio, y, true });
        g.fillEllipse (x - r.radio, y - r.radio, 2.0f * r.radio, 2.0f * r.radio);
    };

    for (const auto& r : resplandores)
        resplandor (r);
}
