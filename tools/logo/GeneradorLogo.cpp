// Draws the plug-in's logo, resources/fervox808.png: the wordmark "FERVOX" over an
// ink bar with "808" cut out of it, in ink on transparency, 847 x 288 RGBA. With
// --icon it draws the program's square icon instead: the same ink, an "F" over the
// bar, on a tile of the window's yellow, at any size.
//
//   fervox-logo <output.png>
//   fervox-logo --icon <pixels> <output.png>
//
// The logo PNG is committed; run this again only to change the artwork. The icons
// are drawn by the build, at the sizes the package installs.

#include "editor/CompatJuce.h"
#include "editor/Vocabulario.h"

#include <BinaryData.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
constexpr int anchoLogo = 847;
constexpr int altoLogo = 288;
constexpr float margen = 14.0f;
constexpr float altoNumero = 0.62f; // the number's height as a part of the bar's
constexpr float espaciadoNumero = 0.3f;

// Below this height in pixels the bar's number is no longer legible, and the bar is drawn whole.
constexpr float barraMinimaConNumero = 7.0f;

// Where the ink goes: a word on top, and a bar below it with the number cut out.
struct Disposicion
{
    int ancho, alto;
    const char* palabra;
    juce::Rectangle<float> cajaPalabra, cajaBarra;
};

// The word on top and the bar below, sharing the full width inside the margins.
const Disposicion logo { anchoLogo,
                         altoLogo,
                         "FERVOX",
                         { margen, margen, anchoLogo - 2.0f * margen, 156.0f },
                         { margen, 188.0f, anchoLogo - 2.0f * margen, altoLogo - 188.0f - margen } };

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

// The ink alone, on transparency.
juce::Image dibujarTinta (const Disposicion& d)
{
    const auto tipo = juce::Typeface::createSystemTypefaceFor (BinaryData::PlusJakartaSans800_ttf,
                                                               (size_t) BinaryData::PlusJakartaSans800_ttfSize);
    const auto fuente = fervox::compat::fuenteDe (tipo, 200.0f);

    auto palabra = contornoDeTexto (fuente, d.palabra);
    encajar (palabra, d.cajaPalabra);

    juce::Image imagen (juce::Image::ARGB, d.ancho, d.alto, true);
    {
        juce::Graphics g (imagen);
        g.setColour (fervox::col::tinta);
        g.fillPath (palabra);
        g.fillRoundedRectangle (d.cajaBarra, d.cajaBarra.getHeight() / 2.0f);
    }
    if (d.cajaBarra.getHeight() < barraMinimaConNumero)
        return imagen;

    auto numero = contornoDeTexto (fuente.withExtraKerningFactor (espaciadoNumero), "808");
    encajar (numero, d.cajaBarra.withSizeKeepingCentre (d.cajaBarra.getWidth(), d.cajaBarra.getHeight() * altoNumero));

    // The number is punched out of the bar: the bar keeps its ink only where the number has none.
    juce::Image mascara (juce::Image::SingleChannel, d.ancho, d.alto, true);
    {
        juce::Graphics g (mascara);
        g.setColour (juce::Colours::white);
        g.fillPath (numero);
    }
    for (int y = 0; y < d.alto; ++y)
        for (int x = 0; x < d.ancho; ++x)
            if (const float hueco = mascara.getPixelAt (x, y).getFloatAlpha(); hueco > 0.0f)
            {
                const auto pixel = imagen.getPixelAt (x, y);
                imagen.setPixelAt (x, y, pixel.withAlpha (pixel.getFloatAlpha() * (1.0f - hueco)));
            }
    return imagen;
}

// A rounded tile of the window's backdrop yellow, light at the top left and deep
// at the bottom right, with the "F" and the bar on it; a sixteenth of the side
// is left clear around the tile, as icon themes expect.
juce::Image dibujarIcono (int lado)
{
    const float s = (float) lado;
    const auto baldosa = juce::Rectangle<float> (s, s).reduced (s / 16.0f);
    const auto interior = baldosa.reduced (baldosa.getWidth() * 0.16f);
    const auto cajaPalabra = interior.withHeight (interior.getHeight() * 0.62f);
    const auto cajaBarra = interior.withTrimmedTop (interior.getHeight() * 0.74f);
    const auto tinta = dibujarTinta ({ lado, lado, "F", cajaPalabra, cajaBarra });

    juce::Image imagen (juce::Image::ARGB, lado, lado, true);
    juce::Graphics g (imagen);
    g.setGradientFill (juce::ColourGradient (fervox::col::amarilloClaro, baldosa.getTopLeft(),
                                             fervox::col::amarilloHondo, baldosa.getBottomRight(), false));
    g.fillRoundedRectangle (baldosa, baldosa.getWidth() * 0.22f);
    g.drawImageAt (tinta, 0, 0);
    return imagen;
}

int uso()
{
    std::cerr << "usage: fervox-logo <output.png>\n"
                 "       fervox-logo --icon <pixels> <output.png>\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    int lado = 0; // 0: the logo
    if (argc == 4 && std::string (argv[1]) == "--icon")
    {
        lado = std::atoi (argv[2]);
        if (lado < 16 || lado > 1024)
            return uso();
    }
    else if (argc != 2)
        return uso();

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File destino = juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]);
    destino.deleteFile();
    juce::FileOutputStream salida (destino);
    const auto imagen = lado > 0 ? dibujarIcono (lado) : dibujarTinta (logo);
    if (salida.failedToOpen() || !juce::PNGImageFormat().writeImageToStream (imagen, salida))
    {
        std::cerr << "could not write " << destino.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
