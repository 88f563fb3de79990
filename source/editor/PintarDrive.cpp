// The middle of the window: a soft light halo and a drop shadow under the large
// drive knob (static), and the caption under it naming the character (live).
// The knob itself, with its value and unit, is drawn by the look-and-feel.

#include "Editor.h"
#include "Lecturas.h"
#include "Primitivas.h"
#include "Rotulos.h"
#include "Sombras.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

using namespace fervox;

namespace
{
// The halo: a circle of radius 202 centred 20 px above the knob's centre, fading outwards.
constexpr float radioHalo = 202.0f;
constexpr float alturaHalo = 20.0f;
const juce::Point<float> bordeDegradadoHalo { 652.0f, 262.0f };
constexpr juce::uint8 alfaHalo = 0x8C;

// The knob's shadow falls 18 px downwards.
const juce::DropShadow sombraMando { juce::Colours::black.withAlpha ((juce::uint8) 0x66), 44, { 0, 18 } };

juce::Path circuloDe (juce::Rectangle<float> mando)
{
    juce::Path circulo;
    circulo.addEllipse (mando);
    return circulo;
}

// The caption, centred under the knob.
constexpr float yRotulo = 410.0f;
} // namespace

Editor::Previo Editor::previoDrive (juce::Rectangle<int> recorte, float escala) const
{
    return [circulo = circuloDe (mandoDrive.slider.getBounds().toFloat()), recorte, escala]
    { prepararSombraDeTrazado (sombraMando, circulo, recorte, escala); };
}

void Editor::pintarDrive (juce::Graphics& g, Capa capa)
{
    const auto mando = mandoDrive.slider.getBounds().toFloat();

    if (capa == Capa::estatica)
    {
        const auto centroHalo = mando.getCentre().translated (0.0f, -alturaHalo);
        const auto claro = col::amarilloClaro;
        g.setGradientFill (
            { claro.withAlpha (alfaHalo), centroHalo, claro.withAlpha ((juce::uint8) 0), bordeDegradadoHalo, true });
        g.fillEllipse (juce::Rectangle<float> (2.0f * radioHalo, 2.0f * radioHalo).withCentre (centroHalo));

        sombraDeTrazado (g, sombraMando, circuloDe (mando), &mascarasGuardadas());
    }

    if (capa == Capa::viva)
    {
        g.setColour (col::tinta.withAlpha (rotulo::alfaTinta));
        rotulo::centrado (g, estilo.fuenteMedia (rotulo::altura).withExtraKerningFactor (rotulo::espaciado),
                          lectura::rotuloSaturacion (valorParametro (idParam::caracter)), mando.getCentreX(), yRotulo,
                          rotulo::altoCaja);
    }
}
