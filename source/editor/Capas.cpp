// The window is painted in layers so that 30 repaints a second stay cheap: a
// static layer at the display's physical resolution, an animated backdrop drawn
// at a sixth of the size and stretched, their composite, and the live parts on top.

#include "Decorado.h"
#include "Editor.h"
#include "Muestreo.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace fervox;

namespace
{
const juce::Rectangle<float> lienzo { 0.0f, 0.0f, 900.0f, 480.0f };

// The backdrop is drawn at a sixth of the canvas in each direction; stretching it blurs the glows.
constexpr int anchoReducido = 150;
constexpr int altoReducido = 80;
constexpr float reduccion = 1.0f / 6.0f;

// The noise tile: about 7 % faint white specks and 11 % faint ink specks, the same on every run.
constexpr int ladoTesela = 256;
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

using muestreo::Muestra;
using muestreo::muestra;

// Along a row the framework steps from the row's first position to past its last in
// whole 1/256ths, spreading the remainder as Bresenham's line does; so does this.
std::vector<Muestra> muestrasFila (float inversa, int destino, int ultimo)
{
    const int n1 = (int) (0.5f * inversa * 256.0f), n2 = (int) ((0.5f + (float) destino) * inversa * 256.0f);
    int paso = (n2 - n1) / destino, resto = (n2 - n1) % destino, modulo = resto, n = n1 - 128;
    if (modulo <= 0)
    {
        modulo += destino;
        resto += destino;
        --paso;
    }
    modulo -= destino;

    std::vector<Muestra> m ((size_t) destino);
    for (auto& x : m)
    {
        x = muestra (n, ultimo);
        modulo += resto;
        n += paso;
        if (modulo > 0)
        {
            modulo -= destino;
            ++n;
        }
    }
    return m;
}

// One source row stretched across the destination's width: the first, horizontal half
// of the separable bilinear filter, rounded to 8 bits per channel.
void estirarFila (const std::uint8_t* fuente, const std::vector<Muestra>& muestras, std::uint8_t* fila)
{
    for (const auto& m : muestras)
    {
        const auto* a = fuente + 4 * m.indice;
        const auto* b = m.peso == 0 ? a : a + 4;
        for (int c = 0; c < 4; ++c)
            *fila++ = (std::uint8_t) (((256u - m.peso) * a[c] + m.peso * b[c] + 128u) >> 8);
    }
}

// The vertical half between two stretched rows, and the static layer blended over the
// result as the framework blends premultiplied pixels (each channel plus the one below
// times 256 less the layer's alpha, over 256, held at 255): n pixels, four channels each.
// Every intermediate fits 16 bits, so SSE2 takes eight channels at a time.
void mezclarFila (const std::uint8_t* arriba, const std::uint8_t* abajo, unsigned pesoAbajo, const std::uint8_t* capa,
                  std::uint8_t* salida, int n)
{
    const unsigned pesoArriba = 256u - pesoAbajo;
    int x = 0;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128(), medio = _mm_set1_epi16 (128), entero = _mm_set1_epi16 (256);
    const __m128i wa = _mm_set1_epi16 ((short) pesoArriba), wb = _mm_set1_epi16 ((short) pesoAbajo);
    auto mitad = [&] (__m128i a, __m128i b, __m128i c)
    {
        const __m128i fondo =
            _mm_srli_epi16 (_mm_add_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (a, wa), _mm_mullo_epi16 (b, wb)), medio), 8);
        const __m128i alfa = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (c, 0xFF), 0xFF);
        return _mm_add_epi16 (c, _mm_srli_epi16 (_mm_mullo_epi16 (fondo, _mm_sub_epi16 (entero, alfa)), 8));
    };
    for (; x + 4 <= n; x += 4)
    {
        const __m128i a = _mm_loadu_si128 ((const __m128i*) (arriba + 4 * x));
        const __m128i b = _mm_loadu_si128 ((const __m128i*) (abajo + 4 * x));
        const __m128i c = _mm_loadu_si128 ((const __m128i*) (capa + 4 * x));
        const __m128i bajo =
            mitad (_mm_unpacklo_epi8 (a, cero), _mm_unpacklo_epi8 (b, cero), _mm_unpacklo_epi8 (c, cero));
        const __m128i alto =
            mitad (_mm_unpackhi_epi8 (a, cero), _mm_unpackhi_epi8 (b, cero), _mm_unpackhi_epi8 (c, cero));
        _mm_storeu_si128 ((__m128i*) (salida + 4 * x), _mm_packus_epi16 (bajo, alto));
    }
#endif
    for (int i = 4 * x; i < 4 * n; ++i)
    {
        const unsigned fondo = (pesoArriba * arriba[i] + pesoAbajo * abajo[i] + 128u) >> 8;
        salida[i] = (std::uint8_t) std::min (255u, capa[i] + ((fondo * (256u - capa[i | 3])) >> 8));
    }
}

// The tiles of a layer that hold anything, in window coordinates with a window pixel
// to spare on every side, so that clipping to them never cuts into what is drawn.
juce::RectangleList<int> zonasConTinta (const juce::Image& capa, float escala)
{
    constexpr int lado = 32; // physical pixels
    const juce::Image::BitmapData datos (capa, juce::Image::BitmapData::readOnly);
    juce::RectangleList<int> zonas;
    for (int y0 = 0; y0 < datos.height; y0 += lado)
    {
        for (int x0 = 0; x0 < datos.width; x0 += lado)
        {
            const juce::Rectangle<int> tesela (x0, y0, std::min (lado, datos.width - x0),
                                               std::min (lado, datos.height - y0));
            bool tinta = false;
            for (int y = tesela.getY(); y < tesela.getBottom() && !tinta; ++y)
            {
                const auto* fila = datos.getPixelPointer (tesela.getX(), y);
                for (int x = 0; x < tesela.getWidth() && !tinta; ++x)
                    tinta = fila[4 * x + 3] != 0;
            }
            if (tinta)
                zonas.add ((tesela.toFloat() / escala).getSmallestIntegerContainer().expanded (1));
        }
    }
    zonas.clipTo (lienzo.toNearestInt());
    return zonas;
}

// A row of four-byte pixels as three-byte ones (the opaque image's layout): two pixels
// at a time as one 64-bit word, whose two bytes past the pair the next pair overwrites.
void aTresBytes (const std::uint8_t* de, std::uint8_t* a, int n)
{
    int x = 0;
#if JUCE_LITTLE_ENDIAN
    for (; x + 2 < n; x += 2, de += 8, a += 6)
    {
        std::uint64_t par;
        std::memcpy (&par, de, sizeof (par));
        par = (par & 0xFFFFFFull) | ((par >> 8) & 0xFFFFFF000000ull);
        std::memcpy (a, &par, sizeof (par));
    }
#endif
    for (; x < n; ++x, de += 4, a += 3)
    {
        a[0] = de[0];
        a[1] = de[1];
        a[2] = de[2];
    }
}

// The backdrop stretched bilinearly from its sketch with the static layer blended over
// it, into an opaque image of the static layer's size: what the framework's transformed
// image fill and image blend made of them (within a level of rounding), row by row.
void componer (const juce::Image& boceto, const juce::Image& estatica, juce::Image& destino,
               const juce::AffineTransform& estiramiento)
{
    const juce::Image::BitmapData b (boceto, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (estatica, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData d (destino, juce::Image::BitmapData::writeOnly);
    jassert (b.pixelStride == 4 && e.pixelStride == 4 && d.pixelStride == 3);

    const auto inversa = estiramiento.inverted();
    const auto columnas = muestrasFila (inversa.mat00, d.width, b.width - 1);
    const size_t largo = (size_t) d.width * 4;

    // The two stretched source rows the current destination row lies between.
    std::vector<std::uint8_t> filas[2] = { std::vector<std::uint8_t> (largo), std::vector<std::uint8_t> (largo) };
    int deFila[2] = { -1, -1 };
    auto filaEstirada = [&] (int y) -> const std::uint8_t*
    {
        for (int i = 0; i < 2; ++i)
            if (deFila[i] == y)
                return filas[i].data();
        const int libre = deFila[0] == y - 1 ? 1 : 0; // keep the row above
        estirarFila (b.getLinePointer (y), columnas, filas[libre].data());
        deFila[libre] = y;
        return filas[libre].data();
    };

    std::vector<std::uint8_t> mezcla (largo);
    for (int y = 0; y < d.height; ++y)
    {
        const auto m = muestra ((int) (((float) y + 0.5f) * inversa.mat11 * 256.0f) - 128, b.height - 1);
        const auto* arriba = filaEstirada (m.indice);
        const auto* abajo = m.peso == 0 ? arriba : filaEstirada (m.indice + 1);
        mezclarFila (arriba, abajo, m.peso, e.getLinePointer (y), mezcla.data(), d.width);

        aTresBytes (mezcla.data(), d.getLinePointer (y), d.width);
    }
}
} // namespace

const juce::Image& Editor::tesela()
{
    static const juce::Image ruido = []
    {
        juce::Image imagen (juce::Image::ARGB, ladoTesela, ladoTesela, true);
        juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::writeOnly);
        juce::Random azar (semillaRuido);
        for (int y = 0; y < ladoTesela; ++y)
        {
            for (int x = 0; x < ladoTesela; ++x)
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

    const int ancho = juce::roundToInt (lienzo.getWidth() * escala);
    if (fondoAnimado.isNull() || fondoAnimado.getWidth() != ancho || tiempoFondo != tiempo)
        componerFondo (escala);

    g.drawImageTransformed (fondoAnimado, estirar (fondoAnimado, lienzo));

    if (capaViva.getBounds() != fondoCache.getBounds() || firmaCapaViva != firmaViva (escala))
        construirCapaViva (escala);
    {
        juce::Graphics::ScopedSaveState estado (g);
        if (g.reduceClipRegion (zonasVivas))
            g.drawImageTransformed (capaViva, estirar (capaViva, lienzo));
    }

    pintarMedidor (g);
}

std::array<float, 5> Editor::firmaViva (float escala) const
{
    return { escala, valorParametro (idParam::drive), valorParametro (idParam::caracter),
             valorParametro (idParam::mezcla), valorParametro (idParam::salida) };
}

void Editor::construirCapaViva (float escala)
{
    firmaCapaViva = firmaViva (escala);
    if (capaViva.getBounds() != fondoCache.getBounds())
        capaViva = juce::Image (juce::Image::ARGB, fondoCache.getWidth(), fondoCache.getHeight(), true);
    else
        capaViva.clear (capaViva.getBounds());
    {
        juce::Graphics g (capaViva);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarCabecera (g, false, true);
        pintarDrive (g, false, true);
        pintarCaracter (g, false, true);
        pintarDerecha (g, false, true);
        pintarPie (g);
    }
    zonasVivas = zonasConTinta (capaViva, escala);
}

void Editor::construirCapaEstatica (float escala)
{
    escalaCache = escala;
    tiempoFondo = -1.0;
    fondoCache = juce::Image (juce::Image::ARGB, juce::roundToInt (lienzo.getWidth() * escala),
                              juce::roundToInt (lienzo.getHeight() * escala), true);
    {
        juce::Graphics g (fondoCache);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarDecorado (g);
    }
    {
        // The noise is laid in physical pixels: one tile pixel per screen pixel at any scale.
        juce::Graphics g (fondoCache);
        g.setTiledImageFill (tesela(), 0, 0, 1.0f);
        g.fillAll();
    }
    {
        juce::Graphics g (fondoCache);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintarCabecera (g, true, false);
        pintarDrive (g, true, false);
        pintarCaracter (g, true, false);
        pintarDerecha (g, true, false);
    }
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

    componer (fondoReducido, fondoCache, fondoAnimado,
              estirar (fondoReducido, lienzo).followedBy (juce::AffineTransform::scale (escala)));

    tiempoFondo = tiempo;
}
