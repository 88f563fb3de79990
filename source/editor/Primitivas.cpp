#include "Primitivas.h"

#include "Muestreo.h"
#include "Vocabulario.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace fervox
{
namespace
{
// A two-stop gradient running straight down the area, top edge to bottom edge.
juce::ColourGradient haciaAbajo (juce::Colour arriba, juce::Colour abajo, juce::Rectangle<float> area)
{
    return { arriba, area.getX(), area.getY(), abajo, area.getX(), area.getBottom(), false };
}

juce::Path rectanguloRedondeado (juce::Rectangle<float> area, float radio)
{
    juce::Path p;
    p.addRoundedRectangle (area, radio);
    return p;
}

// The area shrunk by `margen` on every side, collapsing to zero size rather than going negative.
juce::Rectangle<float> hacia (juce::Rectangle<float> area, float margen)
{
    return { area.getX() + margen, area.getY() + margen, std::max (0.0f, area.getWidth() - 2.0f * margen),
             std::max (0.0f, area.getHeight() - 2.0f * margen) };
}

juce::PathStrokeType trazoRedondo (float ancho)
{
    return { ancho, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// One pass of the framework's blur over a line of n values (n > 2): each value becomes
// the rounded mean of itself and its neighbours, the end values of themselves and
// their one neighbour, all from the values before the pass.
inline std::uint8_t media (unsigned a, unsigned b, unsigned c)
{
    return (std::uint8_t) ((a + b + c + 1u) / 3u);
}

void pasada (const std::uint8_t* de, std::uint8_t* a, int n)
{
    a[0] = media (de[0], de[1], 0);
    for (int i = 1; i < n - 1; ++i)
        a[i] = media (de[i - 1], de[i], de[i + 1]);
    a[n - 1] = media (de[n - 2], de[n - 1], 0);
}

// The same pass down every column at once, row after row: vectorises across the row.
void pasadaVertical (const std::uint8_t* de, std::uint8_t* a, int ancho, int alto)
{
    const auto fila = [ancho] (auto* base, int y) { return base + (size_t) y * (size_t) ancho; };
    for (int x = 0; x < ancho; ++x)
        fila (a, 0)[x] = media (fila (de, 0)[x], fila (de, 1)[x], 0);
    for (int y = 1; y < alto - 1; ++y)
    {
        const auto *arriba = fila (de, y - 1), *medio = fila (de, y), *abajo = fila (de, y + 1);
        auto* destino = fila (a, y);
        for (int x = 0; x < ancho; ++x)
            destino[x] = media (arriba[x], medio[x], abajo[x]);
    }
    for (int x = 0; x < ancho; ++x)
        fila (a, alto - 1)[x] = media (fila (de, alto - 2)[x], fila (de, alto - 1)[x], 0);
}

// The framework's blur of a single-channel image: 2 * radius passes along every row,
// then 2 * radius down every column.
void desenfocar (juce::Image& imagen, int radio)
{
    juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::readWrite);
    const int ancho = datos.width, alto = datos.height, pasadas = 2 * radio;
    if (ancho < 3 || alto < 3)
        return;

    std::vector<std::uint8_t> uno ((size_t) ancho * (size_t) alto), otro (uno.size());
    for (int y = 0; y < alto; ++y)
    {
        auto* fila = uno.data() + (size_t) y * (size_t) ancho;
        std::copy_n (datos.getLinePointer (y), ancho, fila);
        auto *de = fila, *a = otro.data();
        for (int i = 0; i < pasadas; ++i)
        {
            pasada (de, a, ancho);
            std::swap (de, a);
        }
        if (de != fila)
            std::copy_n (de, ancho, fila);
    }

    auto *de = uno.data(), *a = otro.data();
    for (int i = 0; i < pasadas; ++i)
    {
        pasadaVertical (de, a, ancho, alto);
        std::swap (de, a);
    }
    for (int y = 0; y < alto; ++y)
        std::copy_n (de + (size_t) y * (size_t) ancho, ancho, datos.getLinePointer (y));
}
// The whole display scale above 1 that the context draws at, or 1.
int escalaEntera (juce::Graphics& g)
{
    const float escala = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int s = juce::roundToInt (escala);
    return s >= 2 && escala == (float) s ? s : 1;
}

// A shadow's blurred mask stretched s times with the framework's bilinear weights and
// arithmetic: what the framework's generic transformed fill makes of it when it lays the
// mask at a whole display scale s above 1, made beforehand so that it can be laid one
// pixel per physical pixel, which the framework does as a copy.
juce::Image estirarMascara (const juce::Image& mascara, int s)
{
    const juce::Image::BitmapData de (mascara, juce::Image::BitmapData::readOnly);
    juce::Image grande (juce::Image::SingleChannel, de.width * s, de.height * s, false);
    juce::Image::BitmapData a (grande, juce::Image::BitmapData::writeOnly);
    auto muestras = [s] (int n, int ultimo)
    {
        std::vector<muestreo::Muestra> m ((size_t) n);
        for (int k = 0; k < n; ++k)
            m[(size_t) k] = muestreo::muestra ((int) (((float) k + 0.5f) / (float) s * 256.0f) - 128, ultimo);
        return m;
    };
    const auto columnas = muestras (a.width, de.width - 1), filas = muestras (a.height, de.height - 1);

    // Each source row stretched across, weighted by 256 in all; then each output row
    // from the two stretched rows it lies between.
    std::vector<std::uint16_t> estiradas ((size_t) a.width * (size_t) de.height);
    for (int y0 = 0; y0 < de.height; ++y0)
    {
        const auto* fuente = de.getLinePointer (y0);
        auto* fila = estiradas.data() + (size_t) y0 * (size_t) a.width;
        for (int k = 0; k < a.width; ++k)
        {
            const auto m = columnas[(size_t) k];
            const unsigned siguiente = m.peso == 0 ? fuente[m.indice] : fuente[m.indice + 1];
            fila[k] = (std::uint16_t) ((256u - m.peso) * fuente[m.indice] + m.peso * siguiente);
        }
    }
    for (int k = 0; k < a.height; ++k)
    {
        const auto m = filas[(size_t) k];
        const auto* arriba = estiradas.data() + (size_t) m.indice * (size_t) a.width;
        const auto* abajo = m.peso == 0 ? arriba : arriba + a.width;
        auto* destino = a.getLinePointer (k);
        for (int i = 0; i < a.width; ++i)
            destino[i] = (std::uint8_t) ((32768u + (256u - m.peso) * arriba[i] + m.peso * abajo[i]) >> 16);
    }
    return grande;
}

// A mask made for scale s (stretched when s > 1) drawn in the current colour with its
// top-left corner at (x, y), as drawImageAt (mask, x, y, true) draws the unstretched one.
void dibujarMascara (juce::Graphics& g, const juce::Image& mascara, int s, int x, int y)
{
    if (s == 1)
        g.drawImageAt (mascara, x, y, true);
    else
        g.drawImageTransformed (
            mascara, juce::AffineTransform::scale (1.0f / (float) s).translated ((float) x, (float) y), true);
}
} // namespace

void sombraDeTrazado (juce::Graphics& g, const juce::DropShadow& sombra, const juce::Path& trazado,
                      MascarasGuardadas* guardadas)
{
    const auto area = (trazado.getBounds().getSmallestIntegerContainer() + sombra.offset)
                          .expanded (sombra.radius + 1)
                          .getIntersection (g.getClipBounds().expanded (sombra.radius + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    const int s = escalaEntera (g);
    const auto aMascara = juce::AffineTransform::translation ((float) (sombra.offset.x - area.getX()),
                                                              (float) (sombra.offset.y - area.getY()));
    auto hacer = [&]
    {
        juce::Image mascara (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics gm (mascara);
            gm.setColour (juce::Colours::white);
            gm.fillPath (trazado, aMascara);
        }
        desenfocar (mascara, sombra.radius);
        return s == 1 ? mascara : estirarMascara (mascara, s);
    };

    juce::Image mascara;
    if (guardadas == nullptr)
    {
        mascara = hacer();
    }
    else
    {
        // What the mask is made of: the shape where it lies in the mask, the mask's size,
        // the blur and the scale.
        juce::Path relativo (trazado);
        relativo.applyTransform (aMascara);
        const auto clave = relativo.toString() + "|" + juce::String (area.getWidth()) + "x" +
                           juce::String (area.getHeight()) + "|" + juce::String (sombra.radius) + "|" +
                           juce::String (s);
        if (guardadas->size() >= MascarasGuardadas::maximo)
            guardadas->clear();
        auto& guardada = (*guardadas)[clave];
        if (!guardada.isValid())
            guardada = hacer();
        mascara = guardada;
    }
    g.setColour (sombra.colour);
    dibujarMascara (g, mascara, s, area.getX(), area.getY());
}

juce::Image mascaraDeSombra (const juce::Image& imagen, int radio)
{
    if (!imagen.isValid())
        return {};
    auto mascara = imagen.convertedToFormat (juce::Image::SingleChannel);
    mascara.duplicateIfShared();
    desenfocar (mascara, radio);
    return mascara;
}

void ponerMascaraDeSombra (juce::Graphics& g, const juce::DropShadow& sombra, const juce::Image& mascara)
{
    if (!mascara.isValid())
        return;
    const int s = escalaEntera (g);

    // Under a transform the framework samples the mask across the whole width and height
    // of the clip: keep the clip to the mask, a pixel to spare, where it is not empty.
    juce::Graphics::ScopedSaveState estado (g);
    if (!g.reduceClipRegion (mascara.getBounds().translated (sombra.offset.x, sombra.offset.y).expanded (1)))
        return;
    g.setColour (sombra.colour);
    dibujarMascara (g, s == 1 ? mascara : estirarMascara (mascara, s), s, sombra.offset.x, sombra.offset.y);
}

MascarasGuardadas& mascarasFijas()
{
    static MascarasGuardadas mascaras;
    return mascaras;
}

void sombraDeImagen (juce::Graphics& g, const juce::DropShadow& sombra, const juce::Image& imagen)
{
    ponerMascaraDeSombra (g, sombra, mascaraDeSombra (imagen, sombra.radius));
}

void vidrio (juce::Graphics& g, juce::Rectangle<float> area, float radio, float intensidad, bool conSombra)
{
    const auto blanco = juce::Colours::white;
    const auto contorno = rectanguloRedondeado (area, radio);

    if (conSombra)
        sombraDeTrazado (g, { juce::Colours::black.withAlpha (0.12f * intensidad), 26, { 0, 10 } }, contorno,
                         &mascarasFijas());

    g.setGradientFill (haciaAbajo (blanco.withAlpha (0.46f * intensidad), blanco.withAlpha (0.18f * intensidad), area));
    g.fillPath (contorno);

    // The bright rim: light catching the top edge, fading towards the bottom.
    g.setGradientFill (haciaAbajo (blanco.withAlpha ((juce::uint8) 0xF2), blanco.withAlpha ((juce::uint8) 0x40), area));
    g.strokePath (rectanguloRedondeado (hacia (area, 0.6f), radio), juce::PathStrokeType (1.2f));
}

void oscuroSolido (juce::Graphics& g, juce::Rectangle<float> area, float radio)
{
    g.setGradientFill (haciaAbajo (col::oscuro2, col::oscuro, area));
    g.fillPath (rectanguloRedondeado (area, radio));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.strokePath (rectanguloRedondeado (hacia (area, 0.5f), radio), juce::PathStrokeType (1.0f));
}

void trazoBrillante (juce::Graphics& g, const juce::Path& trazo, float grosor, juce::Colour color, float brillo)
{
    const float halo = std::min (4.0f, 0.9f * grosor);
    const float alfa = 0.09f * brillo;

    // Widest and faintest first; the glow keeps the colour's hue and replaces its alpha.
    for (int paso = 3; paso >= 1; --paso)
    {
        g.setColour (color.withAlpha (alfa * (float) (4 - paso)));
        g.strokePath (trazo, trazoRedondo (grosor + (float) paso * halo));
    }

    g.setColour (color);
    g.strokePath (trazo, trazoRedondo (grosor));
}
} // namespace fervox
