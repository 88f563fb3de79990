#include "Sombras.h"

#include "Muestreo.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fervox
{
namespace
{
// One pass of the framework's blur: each value becomes the rounded mean of itself and
// its two neighbours, all from the values before the pass; a value at an end of its
// line has a neighbour of 0.
inline std::uint8_t media (unsigned a, unsigned b, unsigned c)
{
    return (std::uint8_t) ((a + b + c + 1u) / 3u);
}

// destino[i] = media (a[i], b[i], c[i]) for n values: a pass along a row when a, b and c
// are the row shifted, down the columns when they are three rows.
void mediaDeTres (const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, std::uint8_t* destino, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // Sixteen at a time in 16-bit lanes. A sum of three bytes and 1 is at most 766, and
    // for any x below 2^16, x / 3 == (x * 0xAAAB) >> 17.
    const auto cero = _mm_setzero_si128();
    const auto uno = _mm_set1_epi16 (1);
    const auto tercio = _mm_set1_epi16 ((short) 0xAAAB);
    const auto cargar = [] (const std::uint8_t* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); };
    const auto mitad = [&] (__m128i x, __m128i y, __m128i z)
    {
        const auto suma = _mm_add_epi16 (_mm_add_epi16 (x, y), _mm_add_epi16 (z, uno));
        return _mm_srli_epi16 (_mm_mulhi_epu16 (suma, tercio), 1);
    };
    for (; i + 16 <= n; i += 16)
    {
        const auto va = cargar (a + i), vb = cargar (b + i), vc = cargar (c + i);
        const auto bajos =
            mitad (_mm_unpacklo_epi8 (va, cero), _mm_unpacklo_epi8 (vb, cero), _mm_unpacklo_epi8 (vc, cero));
        const auto altos =
            mitad (_mm_unpackhi_epi8 (va, cero), _mm_unpackhi_epi8 (vb, cero), _mm_unpackhi_epi8 (vc, cero));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (destino + i), _mm_packus_epi16 (bajos, altos));
    }
#endif
    for (; i < n; ++i)
        destino[i] = media (a[i], b[i], c[i]);
}

// The framework's blur of a single-channel image: 2 * radius passes along every row,
// then 2 * radius down every column. Lines are held with a 0 before and after them
// (a zero column each side of a row, a zero row above and below the image), so that
// every value's pass is the same mean of three.
void desenfocar (juce::Image& imagen, int radio)
{
    juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::readWrite);
    const int ancho = datos.width, alto = datos.height, pasadas = 2 * radio;
    if (ancho < 3 || alto < 3)
        return;

    // The rows' passes, one row at a time in two padded lines.
    std::vector<std::uint8_t> columnas ((size_t) ancho * (size_t) (alto + 2)), otras (columnas.size());
    const auto fila = [ancho] (std::vector<std::uint8_t>& v, int y) { return v.data() + (size_t) y * (size_t) ancho; };
    std::vector<std::uint8_t> linea ((size_t) ancho + 2), otraLinea (linea.size());
    for (int y = 0; y < alto; ++y)
    {
        const auto* fuente = datos.getLinePointer (y);
        auto* destino = fila (columnas, y + 1);
        if (std::all_of (fuente, fuente + ancho, [] (std::uint8_t v) { return v == 0; }))
        {
            std::fill_n (destino, ancho, std::uint8_t (0)); // a row of zeros stays so
            continue;
        }
        std::copy_n (fuente, ancho, linea.data() + 1);
        auto *de = linea.data(), *a = otraLinea.data();
        for (int i = 0; i < pasadas; ++i)
        {
            mediaDeTres (de, de + 1, de + 2, a + 1, ancho);
            std::swap (de, a);
        }
        std::copy_n (de + 1, ancho, destino);
    }

    // The columns' passes, a whole row of columns at a time.
    auto *de = &columnas, *a = &otras;
    for (int i = 0; i < pasadas; ++i)
    {
        for (int y = 1; y <= alto; ++y)
            mediaDeTres (fila (*de, y - 1), fila (*de, y), fila (*de, y + 1), fila (*a, y), ancho);
        std::swap (de, a);
    }
    for (int y = 0; y < alto; ++y)
        std::copy_n (fila (*de, y + 1), ancho, datos.getLinePointer (y));
}

// The whole display scale above 1 of a context whose physical scale is `escala`, or 1.
int escalaEntera (float escala)
{
    const int s = juce::roundToInt (escala);
    return s >= 2 && escala == (float) s ? s : 1;
}

// The whole display scale above 1 that the context draws at, or 1.
int escalaEntera (juce::Graphics& g)
{
    return escalaEntera (g.getInternalContext().getPhysicalPixelScaleFactor());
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
    const auto columnas = muestreo::muestrasPorPixel (a.width, s, de.width - 1);
    const auto filas = muestreo::muestrasPorPixel (a.height, s, de.height - 1);

    // Each source row stretched across, weighted by 256 in all and not rounded; then each
    // output row from the two stretched rows it lies between, rounded once.
    std::vector<std::uint16_t> estiradas ((size_t) a.width * (size_t) de.height);
    for (int y0 = 0; y0 < de.height; ++y0)
        muestreo::estirarFila<1, 0> (de.getLinePointer (y0), columnas,
                                     estiradas.data() + (size_t) y0 * (size_t) a.width);
    for (int k = 0; k < a.height; ++k)
    {
        const auto m = filas[(size_t) k];
        const auto* arriba = estiradas.data() + (size_t) m.indice * (size_t) a.width;
        const auto* abajo = m.peso == 0 ? arriba : arriba + a.width;
        auto* destino = a.getLinePointer (k);
        for (int i = 0; i < a.width; ++i)
            destino[i] = (std::uint8_t) muestreo::ponderar<16> (arriba[i], abajo[i], m.peso);
    }
    return grande;
}

// A mask made for scale s (stretched when s > 1) drawn in the current colour with its
// top-left corner at (x, y), as drawImageAt (mask, x, y, true) draws the unstretched one.
void dibujarMascara (juce::Graphics& g, const juce::Image& mascara, int s, int x, int y)
{
    const auto poner = [&g, &mascara, s, x, y]
    {
        if (s == 1)
            g.drawImageAt (mascara, x, y, true);
        else
            g.drawImageTransformed (
                mascara, juce::AffineTransform::scale (1.0f / (float) s).translated ((float) x, (float) y), true);
    };

    // Where the mask lands one pixel per physical pixel, it is laid in bands of rows. The
    // framework turns a mask into a clip that holds a level for every pixel of the area
    // it is laid in, in memory allocated afresh each time; a band's is small enough to
    // come from memory already in use. A band's edges fall on whole physical pixels (the
    // window's painters draw shadows from whole logical pixels), so every pixel is
    // blended as it would be at once.
    const int filasPorBanda = 32 / s;
    const int alto = mascara.getHeight() / s;
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != (float) s || alto <= filasPorBanda)
    {
        poner();
        return;
    }
    for (int fila = 0; fila < alto; fila += filasPorBanda)
    {
        juce::Graphics::ScopedSaveState estado (g);
        if (g.reduceClipRegion (x, y + fila, (mascara.getWidth() + s - 1) / s, std::min (filasPorBanda, alto - fila)))
            poner();
    }
}

// Where a shadow's mask lies in a context clipped to `recorte`: the shape's bounds
// moved by the offset and grown by the blur, a pixel to spare, as the framework has it.
juce::Rectangle<int> areaDeSombra (const juce::DropShadow& sombra, const juce::Path& trazado,
                                   juce::Rectangle<int> recorte)
{
    return (trazado.getBounds().getSmallestIntegerContainer() + sombra.offset)
        .expanded (sombra.radius + 1)
        .getIntersection (recorte.expanded (sombra.radius + 1));
}

// Where a shadow's mask lies within `area`.
juce::AffineTransform haciaMascara (const juce::DropShadow& sombra, juce::Rectangle<int> area)
{
    return juce::AffineTransform::translation ((float) (sombra.offset.x - area.getX()),
                                               (float) (sombra.offset.y - area.getY()));
}

// The blurred mask of a shadow over `area`, stretched for scale s.
juce::Image hacerMascara (const juce::DropShadow& sombra, const juce::Path& trazado, juce::Rectangle<int> area, int s)
{
    juce::Image mascara (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics gm (mascara);
        gm.setColour (juce::Colours::white);
        gm.fillPath (trazado, haciaMascara (sombra, area));
    }
    desenfocar (mascara, sombra.radius);
    return s == 1 ? mascara : estirarMascara (mascara, s);
}

// What a kept mask is made of: the shape where it lies in the mask, the mask's size,
// the blur and the scale.
juce::String claveDeMascara (const juce::DropShadow& sombra, const juce::Path& trazado, juce::Rectangle<int> area,
                             int s)
{
    juce::Path relativo (trazado);
    relativo.applyTransform (haciaMascara (sombra, area));
    return relativo.toString() + "|" + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "|" +
           juce::String (sombra.radius) + "|" + juce::String (s);
}

// The blurred mask of a shape's shadow over `area`, for scale s: made, or kept in `guardadas`.
juce::Image mascaraDeTrazado (const juce::DropShadow& sombra, const juce::Path& trazado, juce::Rectangle<int> area,
                              int s, MascarasGuardadas* guardadas)
{
    const auto hacer = [&] { return hacerMascara (sombra, trazado, area, s); };
    return guardadas == nullptr ? hacer() : guardadas->obtener (claveDeMascara (sombra, trazado, area, s), hacer);
}

// The blurred mask of an image's shadow, not stretched: made, or kept under `nombre`.
juce::Image mascaraDeImagen (const juce::DropShadow& sombra, const juce::Image& imagen, const juce::String& nombre)
{
    const auto hacer = [&]
    {
        auto mascara = imagen.convertedToFormat (juce::Image::SingleChannel);
        mascara.duplicateIfShared();
        desenfocar (mascara, sombra.radius);
        return mascara;
    };
    if (!imagen.isValid())
        return {};
    return nombre.isEmpty() ? hacer()
                            : mascarasGuardadas().obtener (nombre + "|" + juce::String (sombra.radius), hacer);
}

// An image's blurred mask laid in the shadow's colour and offset.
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
} // namespace

juce::Image MascarasGuardadas::obtener (const juce::String& clave, const std::function<juce::Image()>& hacer)
{
    {
        const std::lock_guard<std::mutex> cerrojo (mutex);
        if (const auto guardada = mascaras.find (clave); guardada != mascaras.end())
            return guardada->second;
    }
    auto hecha = hacer();
    const std::lock_guard<std::mutex> cerrojo (mutex);
    if (mascaras.size() >= maximo && mascaras.count (clave) == 0)
        mascaras.clear();
    return mascaras[clave] = hecha;
}

size_t MascarasGuardadas::size() const
{
    const std::lock_guard<std::mutex> cerrojo (mutex);
    return mascaras.size();
}

MascarasGuardadas& mascarasGuardadas()
{
    static MascarasGuardadas mascaras;
    return mascaras;
}

void sombraDeTrazado (juce::Graphics& g, const juce::DropShadow& sombra, const juce::Path& trazado,
                      MascarasGuardadas* guardadas)
{
    const auto area = areaDeSombra (sombra, trazado, g.getClipBounds());
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    const int s = escalaEntera (g);
    g.setColour (sombra.colour);
    dibujarMascara (g, mascaraDeTrazado (sombra, trazado, area, s, guardadas), s, area.getX(), area.getY());
}

void prepararSombraDeTrazado (const juce::DropShadow& sombra, const juce::Path& trazado, juce::Rectangle<int> recorte,
                              float escala)
{
    const auto area = areaDeSombra (sombra, trazado, recorte);
    if (area.getWidth() > 2 && area.getHeight() > 2)
        mascaraDeTrazado (sombra, trazado, area, escalaEntera (escala), &mascarasGuardadas());
}

void sombraDeImagen (juce::Graphics& g, const juce::DropShadow& sombra, const juce::Image& imagen,
                     const juce::String& nombre)
{
    ponerMascaraDeSombra (g, sombra, mascaraDeImagen (sombra, imagen, nombre));
}

void prepararSombraDeImagen (const juce::DropShadow& sombra, const juce::Image& imagen, const juce::String& nombre)
{
    mascaraDeImagen (sombra, imagen, nombre);
}
} // namespace fervox
