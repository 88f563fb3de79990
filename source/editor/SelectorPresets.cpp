#include "SelectorPresets.h"

#include "Controles.h"
#include "EstiloFervox.h"
#include "GeometriaMandos.h"
#include "Primitivas.h"
#include "Vocabulario.h"

namespace fervox
{
namespace
{
using geometria::interruptor::margen;
constexpr float anchoFlecha = 34.0f; // each arrow's part of the pill
// An arrow: a chevron this wide and tall, its point towards where it steps.
constexpr float anchoChevron = 5.0f;
constexpr float altoChevron = 10.0f;
constexpr float grosorChevron = 1.8f;
constexpr juce::uint8 alfaFlecha = 0x99;
constexpr float brilloResaltado = 1.25f; // the glass under the pointer, as the switches'
// The modified mark: a dot this far after the name.
constexpr float radioPunto = 2.5f;
constexpr float separacionPunto = 7.0f;
} // namespace

SelectorPresets::Parte::Parte (Marca m)
    : juce::Button ({})
    , marca (m)
{
}

bool SelectorPresets::Parte::keyPressed (const juce::KeyPress& tecla)
{
    if (!esPulsacion (tecla) || !isEnabled())
        return false;
    triggerClick();
    return true;
}

void SelectorPresets::Parte::paintButton (juce::Graphics& g, bool resaltado, bool pulsado)
{
    if (marca == Marca::ninguna)
        return;
    const auto centro = getLocalBounds().toFloat().getCentre();
    const float haciaLaPunta = marca == Marca::izquierda ? -anchoChevron / 2.0f : anchoChevron / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (centro.x - haciaLaPunta, centro.y - altoChevron / 2.0f);
    chevron.lineTo (centro.x + haciaLaPunta, centro.y);
    chevron.lineTo (centro.x - haciaLaPunta, centro.y + altoChevron / 2.0f);
    g.setColour (col::tinta.withAlpha (resaltado || pulsado ? (juce::uint8) 0xFF : alfaFlecha));
    g.strokePath (chevron, { grosorChevron, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

SelectorPresets::SelectorPresets()
{
    anterior.setTitle (texto ("Preset anterior"));
    siguiente.setTitle (texto ("Preset siguiente"));
    anterior.onClick = [this]
    {
        if (alAnterior)
            alAnterior();
    };
    siguiente.onClick = [this]
    {
        if (alSiguiente)
            alSiguiente();
    };
    central.onClick = [this]
    {
        if (alMenu)
            alMenu();
    };
    for (auto* parte : { &anterior, &central, &siguiente })
        addAndMakeVisible (parte);
    // The name and the pill are painted here, under the parts, which take the clicks.
    central.onStateChange = [this] { repaint(); };
}

void SelectorPresets::ponerNombre (const juce::String& n, bool m)
{
    if (n == nombreEnUso && m == marcado)
        return;
    // Both names for screen readers are made when the name changes, so that the
    // mark coming and going (on any tick of the window's timer) allocates nothing.
    if (n != nombreEnUso || titulo.isEmpty())
    {
        nombreEnUso = n;
        titulo = texto ("Preset: ") + n;
        tituloMarcado = titulo + texto (" (modificado)");
    }
    marcado = m;
    describir();
    repaint();
}

void SelectorPresets::describir()
{
    central.setTitle (marcado ? tituloMarcado : titulo);
}

juce::Rectangle<int> SelectorPresets::zonaNombre() const
{
    return central.getBounds();
}

void SelectorPresets::resized()
{
    auto zona = getLocalBounds();
    anterior.setBounds (zona.removeFromLeft ((int) anchoFlecha));
    siguiente.setBounds (zona.removeFromRight ((int) anchoFlecha));
    central.setBounds (zona);
}

void SelectorPresets::paint (juce::Graphics& g)
{
    const auto pastilla = getLocalBounds().toFloat().reduced (margen);
    vidrio (g, pastilla, pastilla.getHeight() / 2.0f, central.isOver() ? brilloResaltado : 1.0f, false);

    auto* estilo = dynamic_cast<EstiloFervox*> (&getLookAndFeel());
    if (estilo == nullptr)
        return;
    const auto fuente = estilo->fuenteMedia (EstiloFervox::alturaCuerpo);
    g.setFont (fuente);
    // Room for the mark after the name, on either side, so that the name stays centred.
    const auto zona = central.getBounds().toFloat().reduced (separacionPunto + radioPunto * 2.0f, 0.0f);
    g.setColour (col::tinta);
    g.drawText (nombreEnUso, zona, juce::Justification::centred, true);
    if (marcado)
    {
        const float ancho = std::min (zona.getWidth(), fuente.getStringWidthFloat (nombreEnUso));
        const juce::Point<float> punto { zona.getCentreX() + ancho / 2.0f + separacionPunto, zona.getCentreY() };
        g.setColour (col::naranja);
        g.fillEllipse (juce::Rectangle<float> (2.0f * radioPunto, 2.0f * radioPunto).withCentre (punto));
    }
}
} // namespace fervox
