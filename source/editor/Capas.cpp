// The window is painted in layers so that 30 repaints a second stay cheap: a
// static layer at the display's physical resolution, an animated backdrop drawn
// at a sixth of the size and stretched, a live layer of the parts that follow the
// knobs, and their composite, which each repaint copies before the meters go on top.

#include "Composicion.h"
#include "Decorado.h"
#include "Editor.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

#include <algorithm>
#include <vector>

using namespace fervox;

namespace
{
// The backdrop is drawn at a sixth of the canvas in each direction; stretching it blurs the glows.
constexpr float reduccion = 1.0f / 6.0f;
const int anchoReducido = juce::roundToInt (lienzo.getWidth() * reduccion);
const int altoReducido = juce::roundToInt (lienzo.getHeight() * reduccion);

// The noise tile: about 7 % faint white specks and 11 % faint ink specks, the same on every run.
constexpr int ladoRuido = 256;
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
        juce::Image imagen (juce::Image::ARGB, ladoRuido, ladoRuido, true);
        juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::writeOnly);
        juce::Random azar (semillaRuido);
        for (int y = 0; y < ladoRuido; ++y)
        {
            for (int x = 0; x < ladoRuido; ++x)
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
    // Drawn on the canvas's coordinates at the zoom; the physical scale below counts the zoom in,
    // so the layers are made at the window's real resolution, never stretched from a smaller one.
    g.addTransform (lienzoZoom.getTransform());
    const float escala = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    std::optional<CapaEstatica> nueva; // a static layer made by this paint: its helper ends with the paint
    if (fondoCache.isNull() || escala != escalaCache)
        ponerCapaEstatica (escala, nueva);
    if (capaViva.getBounds() != fondoCache.getBounds() || firmaCapaViva != firmaViva (escala))
        construirCapaViva (escala);
    if (fondoAnimado.getBounds() != fondoCache.getBounds() || tiempoFondo != tiempo)
        componerFondo (escala);

    g.drawImageTransformed (fondoAnimado, estirar (fondoAnimado, lienzo));
    pintarMedidor (g);
}

Editor::FirmaViva Editor::firmaViva (float escala) const
{
    return { escala,
             valorParametro (idParam::drive),
             valorParametro (idParam::caracter),
             valorParametro (idParam::mezcla),
             valorParametro (idParam::salida),
             mandoDrive.slider.getValue(),
             mandoCaracter.slider.getValue(),
             mandoMezcla.slider.getValue(),
             mandoSalida.slider.getValue(),
             (double) procesador.factorEnUso() };
}

void Editor::construirCapaViva (float escala)
{
    firmaCapaViva = firmaViva (escala);
    tiempoFondo = -1.0; // the composite holds the old live layer
    if (capaViva.getBounds() != fondoCache.getBounds())
        capaViva = juce::Image (juce::Image::ARGB, fondoCache.getWidth(), fondoCache.getHeight(), true);
    else
        capaViva.clear (capaViva.getBounds());
    {
        juce::Graphics g (capaViva);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarCabecera (g, Capa::viva);
        pintarDrive (g, Capa::viva);
        pintarCaracter (g, Capa::viva);
        pintarDerecha (g, Capa::viva);
        pintarPie (g);
        pintarMandos (g);
    }
    teselasVivas = composicion::teselasConTinta (capaViva);
}

void Editor::pintarMandos (juce::Graphics& g)
{
    // Each knob drawn as the framework paints a child over its parent: clipped to its
    // bounds, from its own origin, so that its edges come out as they would there.
    for (auto* mando : { &mandoDrive, &mandoCaracter, &mandoMezcla, &mandoSalida })
    {
        auto& slider = mando->slider;
        juce::Graphics::ScopedSaveState estado (g);
        if (slider.isVisible() && g.reduceClipRegion (slider.getBounds()))
        {
            g.setOrigin (slider.getPosition());
            slider.paintEntireComponent (g, false);
        }
    }
}

void Editor::ponerCapaEstatica (float escala, std::optional<CapaEstatica>& nueva)
{
    escalaCache = escala;
    tiempoFondo = -1.0;
    fondoCache = CapaEstatica::guardada (escala);
    if (fondoCache.isValid())
        return;

    const int ancho = juce::roundToInt (lienzo.getWidth() * escala);
    const int alto = juce::roundToInt (lienzo.getHeight() * escala);
    capaViva = juce::Image (juce::Image::ARGB, ancho, alto, true);
    fondoAnimado = juce::Image (juce::Image::RGB, ancho, alto, false);
    nueva.emplace (ancho, alto, escala, pintoresEstaticos (escala),
                   std::vector<juce::Image> { capaViva, fondoAnimado });
    fondoCache = nueva->imagen();
}

CapaEstatica::Pintores Editor::pintoresEstaticos (float escala)
{
    const auto recorte = lienzo.getSmallestIntegerContainer();
    // The masks in the reverse of the painters' order below (see CapaEstatica.h).
    auto sombras = [logo = previoLogo(), drive = previoDrive (recorte, escala), recorte, escala]
    {
        prepararSombraDeVidrio (tarjetaDer, radio::tarjeta, recorte, escala);
        prepararSombraDeVidrio (tarjetaIzq, radio::tarjeta, recorte, escala);
        drive();
        logo();
    };
    auto encima = [this] (juce::Graphics& g)
    {
        pintarCabecera (g, Capa::estatica);
        pintarDrive (g, Capa::estatica);
        pintarCaracter (g, Capa::estatica);
        pintarDerecha (g, Capa::estatica);
    };
    return { pintarDecorado, tesela(), std::move (sombras), std::move (encima) };
}

void Editor::componerFondo (float escala)
{
    // Opaque, so that painting it is a plain copy.
    if (fondoAnimado.isNull() || fondoAnimado.getBounds() != fondoCache.getBounds())
        fondoAnimado = juce::Image (juce::Image::RGB, fondoCache.getWidth(), fondoCache.getHeight(), false);

    if (fondoReducido.isNull())
        fondoReducido = juce::Image (juce::Image::ARGB, anchoReducido, altoReducido, false);
    {
        juce::Graphics reducido (fondoReducido);
        reducido.addTransform (juce::AffineTransform::scale (reduccion));
        pintarFondo (reducido);
    }

    composicion::componer (fondoReducido, fondoCache, capaViva, teselasVivas, fondoAnimado,
                           estirar (fondoReducido, lienzo).followedBy (juce::AffineTransform::scale (escala)));

    tiempoFondo = tiempo;
}
