// The window is painted in layers so that 30 repaints a second stay cheap: a
// static layer at the display's physical resolution, an animated backdrop drawn
// at a sixth of the size and stretched, a live layer of the parts that follow the
// knobs, and their composite, which each repaint copies before the meters go on top.

#include "Composicion.h"
#include "Decorado.h"
#include "Editor.h"
#include "Memoria.h"
#include "TareasCompartidas.h"
#include "VistaDePixeles.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <system_error>
#include <vector>

using namespace fervox;

namespace
{
// The backdrop is drawn at a sixth of the canvas in each direction; stretching it blurs the glows.
constexpr int anchoReducido = 150;
constexpr int altoReducido = 80;
constexpr float reduccion = 1.0f / 6.0f;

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
    const float escala = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (fondoCache.isNull() || escala != escalaCache)
        construirCapaEstatica (escala);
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
             mandoSalida.slider.getValue() };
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

namespace
{
// The static layer depends on nothing but the display scale: the first window at a
// scale makes it and every later window in the process shares it, read only. A few
// scales at most; emptied when full.
struct CapasEstaticas : std::map<float, juce::Image>
{
    static constexpr size_t maximo = 4;
};

CapasEstaticas& capasEstaticas()
{
    static CapasEstaticas capas;
    return capas;
}
} // namespace

void Editor::construirCapaEstatica (float escala)
{
    escalaCache = escala;
    tiempoFondo = -1.0;
    auto& capas = capasEstaticas();
    if (const auto hecha = capas.find (escala); hecha != capas.end())
    {
        fondoCache = hecha->second;
        return;
    }

    const int ancho = juce::roundToInt (lienzo.getWidth() * escala);
    const int alto = juce::roundToInt (lienzo.getHeight() * escala);
    // A software image on every platform: two threads draw on it with the framework's renderer.
    fondoCache = juce::Image (juce::Image::ARGB, ancho, alto, true, juce::SoftwareImageType());
    capaViva = juce::Image (juce::Image::ARGB, ancho, alto, true);
    fondoAnimado = juce::Image (juce::Image::RGB, ancho, alto, false);
    repartirPrimerTrabajo (escala);
    {
        juce::Graphics g (fondoCache);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarCabecera (g, Capa::estatica);
        pintarDrive (g, Capa::estatica);
        pintarCaracter (g, Capa::estatica);
        pintarDerecha (g, Capa::estatica);
    }
    if (capas.size() >= CapasEstaticas::maximo)
        capas.clear();
    capas[escala] = fondoCache;
}

void Editor::repartirPrimerTrabajo (float escala)
{
    // Two cores share the first work: the backdrop's marks and the noise, half the rows
    // each (a fill gives every pixel the same value whatever the clip), each through a
    // handle of its own on the layer's pixels; then the shadows' masks, taken from one
    // list. The other core then makes the memory of this window's live layer and
    // composite real, which costs more than drawing into it would.
    auto decorado = [estatica = fondoCache, escala] (int desde, int hasta)
    {
        auto capa = VistaDePixeles::de (estatica);
        {
            juce::Graphics g (capa);
            g.reduceClipRegion (0, desde, capa.getWidth(), hasta - desde);
            g.addTransform (juce::AffineTransform::scale (escala));
            pintarDecorado (g);
        }
        // The noise is laid in physical pixels: one tile pixel per screen pixel at any scale.
        composicion::teselar (tesela(), capa, desde, hasta);
    };
    const auto hecha = [] (const Previo& previo) { return [previo] { return (previo(), true); }; };
    const int alto = fondoCache.getHeight(), mitad = alto / 2;
    const auto recorte = lienzo.getSmallestIntegerContainer();
    const auto previas = std::make_shared<TareasCompartidas<bool>> (std::vector<std::function<bool()>> {
        hecha ([decorado, mitad, alto] { decorado (mitad, alto); }), hecha (previoLogo()),
        hecha (previoDrive (recorte, escala)),
        hecha ([recorte, escala] { prepararSombraDeVidrio (tarjetaIzq, radio::tarjeta, recorte, escala); }),
        hecha ([recorte, escala] { prepararSombraDeVidrio (tarjetaDer, radio::tarjeta, recorte, escala); }) });
    try
    {
        poblando = std::async (std::launch::async,
                               [previas, viva = capaViva, compuesto = fondoAnimado]
                               {
                                   previas->trabajar();
                                   memoria::poblar (viva);
                                   memoria::poblar (compuesto);
                               });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: this one does it all.
    }
    decorado (0, mitad);
    previas->trabajar();
    previas->esperar(); // the masks are kept where the painters find them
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
