// Draws the plug-in's logo, resources/fervox808.png: the wordmark "FERVOX" over an
// ink bar with "808" cut out of it, in ink on transparency, 847 x 288 RGBA. With
// --icon it draws the program's square icon instead: the same ink, an "F" over the
// bar, on a tile of the window's yellow, at any size. With --ico it writes that icon
// as a Windows .ico holding one PNG per size Windows asks for.
//
//   fervox-logo <output.png>
//   fervox-logo --icon <pixels> <output.png>
//   fervox-logo --ico <output.ico>
//
// The logo PNG is committed; run this again only to change the artwork. The icons
// are drawn by the build, at the sizes the package and the Windows programs carry.

#include "editor/CompatJuce.h"
#include "editor/Vocabulario.h"

#include <BinaryData.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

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

// The sizes of a Windows icon: the shell, the taskbar and the title bar at every
// display scale pick among these.
constexpr std::array<int, 7> ladosIco { 16, 24, 32, 48, 64, 128, 256 };

// An .ico file: its header, one 16-byte entry per picture, then the pictures,
// here each a PNG (which Windows reads in an icon since Vista). Little-endian.
bool escribirIco (juce::OutputStream& salida)
{
    std::vector<juce::MemoryBlock> pngs;
    for (const int lado : ladosIco)
    {
        juce::MemoryOutputStream png;
        if (!juce::PNGImageFormat().writeImageToStream (dibujarIcono (lado), png))
            return false;
        pngs.push_back (png.getMemoryBlock());
    }
    bool bien = salida.writeShort (0) && salida.writeShort (1) && salida.writeShort ((short) pngs.size());
    auto desplazamiento = (uint32_t) (6 + 16 * pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i)
    {
        const auto lado = (char) (ladosIco[i] % 256); // 0 stands for 256
        bien = bien && salida.writeByte (lado) && salida.writeByte (lado) && salida.writeByte (0) &&
               salida.writeByte (0) && salida.writeShort (1) && salida.writeShort (32) &&
               salida.writeInt ((int) pngs[i].getSize()) && salida.writeInt ((int) desplazamiento);
        desplazamiento += (uint32_t) pngs[i].getSize();
    }
    for (const auto& png : pngs)
        bien = bien && salida.write (png.getData(), png.getSize());
    return bien;
}

constexpr const char* textoUso = "usage: fervox-logo <output.png>                 the logo, 847 x 288\n"
                                 "       fervox-logo --icon <pixels> <output.png>  the icon, 16 to 1024 px square\n"
                                 "       fervox-logo --ico <output.ico>           the icon for Windows, 16 to 256 px\n"
                                 "       fervox-logo --help\n";

int errorDeUso (const std::string& motivo)
{
    std::cerr << "fervox-logo: " << motivo << "\n" << textoUso;
    return 2;
}

// A whole number of pixels and nothing after it, or 0.
int leerLado (const std::string& texto)
{
    size_t leidos = 0;
    try
    {
        const int lado = std::stoi (texto, &leidos);
        return leidos == texto.size() ? lado : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> args (argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "-h" || a == "--help")
        {
            std::cout << textoUso;
            return 0;
        }

    enum class Que
    {
        logo,
        icono,
        ico
    } que = Que::logo;
    int lado = 0;
    std::vector<std::string> archivos;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--icon")
        {
            if (i + 1 == args.size())
                return errorDeUso ("--icon needs a size in pixels");
            lado = leerLado (args[++i]);
            if (lado < 16 || lado > 1024)
                return errorDeUso ("the icon's size is 16 to 1024 pixels, not '" + args[i] + "'");
            que = Que::icono;
        }
        else if (args[i] == "--ico")
            que = Que::ico;
        else if (args[i].rfind ("-", 0) == 0)
            return errorDeUso ("unknown option '" + args[i] + "'");
        else
            archivos.push_back (args[i]);
    }
    if (archivos.size() != 1 || (que != Que::logo && args.size() != (que == Que::icono ? 3u : 2u)))
        return errorDeUso (archivos.empty() ? "no output file" : "one output file, one picture");

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File destino = juce::File::getCurrentWorkingDirectory().getChildFile (archivos.front());
    destino.deleteFile();
    juce::FileOutputStream salida (destino);
    bool escrito = !salida.failedToOpen();
    if (escrito && que == Que::ico)
        escrito = escribirIco (salida);
    else if (escrito)
        escrito = juce::PNGImageFormat().writeImageToStream (
            que == Que::icono ? dibujarIcono (lado) : dibujarTinta (logo), salida);
    if (!escrito)
    {
        std::cerr << "could not write " << destino.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
