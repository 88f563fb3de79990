// The header (the logo with its shadow, the oversampling badge under the switches)
// and the footer with the maker's name and web address.

#include "Editor.h"
#include "Lecturas.h"
#include "Primitivas.h"
#include "Rotulos.h"
#include "Sombras.h"
#include "Vocabulario.h"

using namespace fervox;

namespace
{
// The logo's shadow is measured in the logo's own pixels and shrinks with it.
const juce::DropShadow sombraLogo { juce::Colours::black.withAlpha ((juce::uint8) 0x4C), 34, { 0, 10 } };

// The embedded logo never changes: its shadow's mask is blurred once for every window, kept under this name.
const char* const nombreLogo = "logo";

constexpr float alturaInsignia = 10.5f; // the badge's text

// The footer, centred on the canvas's middle whatever the web address's length.
const float centroPie = lienzo.getCentreX();
constexpr float yPie = 450.0f;
constexpr float altoPie = 14.0f;
constexpr float alturaPie = 9.5f;
constexpr float espaciadoPie = 0.2f;
constexpr juce::uint8 alfaPie = 0x73;
} // namespace

Editor::Previo Editor::previoLogo() const
{
    return [copia = logo] { prepararSombraDeImagen (sombraLogo, copia, nombreLogo); };
}

void Editor::pintarCabecera (juce::Graphics& g, Capa capa)
{
    if (capa == Capa::estatica && logo.isValid())
    {
        const float escalaLogo = altoLogo / (float) logo.getHeight();
        {
            juce::Graphics::ScopedSaveState estado (g);
            g.addTransform (juce::AffineTransform::scale (escalaLogo).translated (xLogo, yLogo));
            sombraDeImagen (g, sombraLogo, logo, nombreLogo);
        }
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (logo, { xLogo, yLogo, (float) logo.getWidth() * escalaLogo, altoLogo });
    }

    if (capa == Capa::viva)
    {
        g.setColour (col::tinta.withAlpha (rotulo::alfaTinta));
        g.setFont (estilo.fuenteMedia (alturaInsignia));
        g.drawText (lectura::insignia (procesador.factorEnUso()), insigniaZona, juce::Justification::centredRight,
                    true);
    }
}

void Editor::pintarPie (juce::Graphics& g)
{
    g.setColour (col::tinta.withAlpha (alfaPie));
    rotulo::centrado (g, estilo.fuenteMedia (alturaPie).withExtraKerningFactor (espaciadoPie),
                      lectura::pie (FERVOX_WEB_HOST), centroPie, yPie, altoPie);
}
