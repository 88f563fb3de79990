// Draws the plug-in's logo, resources/fervox808.png: the wordmark "FERVOX" over an
// ink bar with "808" cut out of it, in ink on transparency, 847 x 288 RGBA.
//
//   fervox-logo <output.png>
//
// The PNG is committed; run this again only to change the artwork.

#include "editor/CompatJuce.h"
#include "editor/Vocabulario.h"

#include <BinaryData.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
constexpr int ancho = 847;
constexpr int alto = 288;
constexpr float margen = 14.0f;

// The word on top and the bar below, sharing the full width inside the margins.
const juce::Rectangle<float> cajaPalabra { margen, margen, ancho - 2.0f * margen, 156.0f };
const juce::Rectangle<float> cajaBarra { margen, 188.0f, ancho - 2.0f * margen, alto - 188.0f - margen };
constexpr float altoNumero = 0.62f; // the number's height as a part of the bar's
constexpr float espaciadoNumero = 0.3f;

juce::Path contornoDeTexto (const juce::Font& fuente, const juce::String& texto)
{
    juce::GlyphArrangement glifos;
    glifos.addLineOfText (fuente, texto, 0.0f, 0.0f);
    juce::Path p;
    glifos.createPath (p);
    return p;
}

void encajar (juce::Path& p, juce::Rectangle<float> caja)
{
    p.applyTransform (p.getTransformToScaleToFit (caja, true, juce::Justification::centred));
}

juce::Image dibujarLogo()
{
    const auto tipo = juce::Typeface::createSystemTypefaceFor (BinaryData::PlusJakartaSans800_ttf,
                                                               (size_t) BinaryData::PlusJakartaSans800_ttfSize);
    const auto fuente = fervox::compat::fuenteDe (tipo, 200.0f);

    auto palabra = contornoDeTexto (fuente, "FERVOX");
    encajar (palabra, cajaPalabra);

    auto numero = contornoDeTexto (fuente.withExtraKerningFactor (espaciadoNumero), "808");
    encajar (numero, cajaBarra.withSizeKeepingCentre (cajaBarra.getWidth(), cajaBarra.getHeight() * altoNumero));

    juce::Image imagen (juce::Image::ARGB, ancho, alto, true);
    {
        juce::Graphics g (imagen);
        g.setColour (fervox::col::tinta);
        g.fillPath (palabra);
        g.fillRoundedRectangle (cajaBarra, cajaBarra.getHeight() / 2.0f);
    }

    // The number is punched out of the bar: the bar keeps its ink only where the number has none.
    juce::Image mascara (juce::Image::SingleChannel, ancho, alto, true);
    {
        juce::Graphics g (mascara);
        g.setColour (juce::Colours::white);
        g.fillPath (numero);
    }
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            if (const float hueco = mascara.getPixelAt (x, y).getFloatAlpha(); hueco > 0.0f)
            {
                const auto pixel = imagen.getPixelAt (x, y);
                imagen.setPixelAt (x, y, pixel.withAlpha (pixel.getFloatAlpha() * (1.0f - hueco)));
            }
    return imagen;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fervox-logo <output.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File destino = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    destino.deleteFile();
    juce::FileOutputStream salida (destino);
    if (salida.failedToOpen() || !juce::PNGImageFormat().writeImageToStream (dibujarLogo(), salida))
    {
        std::cerr << "could not write " << destino.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
