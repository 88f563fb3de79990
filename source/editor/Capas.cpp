// The window is painted in layers so that 30 repaints a second stay cheap: a
// static layer at the display's physical resolution, an animated backdrop drawn
// at a sixth of the size and stretched, a live layer of the parts that follow the
// knobs, and their composite, which each repaint copies before the meters go on top.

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

// The live layer is told apart in square tiles of physical pixels: which hold anything.
constexpr int ladoTesela = 32;

int teselasEn (int pixeles)
{
    return (pixeles + ladoTesela - 1) / ladoTesela;
}

std::vector<bool> teselasConTinta (const juce::Image& capa)
{
    const juce::Image::BitmapData datos (capa, juce::Image::BitmapData::readOnly);
    const int columnas = teselasEn (datos.width);
    std::vector<bool> tinta ((size_t) (columnas * teselasEn (datos.height)));
    for (int y = 0; y < datos.height; ++y)
    {
        const auto* fila = datos.getLinePointer (y);
        for (int x = 0; x < datos.width; ++x)
            if (fila[4 * x + 3] != 0)
                tinta[(size_t) ((y / ladoTesela) * columnas + x / ladoTesela)] = true;
    }
    return tinta;
}

// A layer's row blended over a row of the composite, as the framework blends premultiplied
// pixels: each channel plus the one below times 256 less the layer's alpha, over 256.
void sobre (const std::uint8_t* capa, std::uint8_t* fila, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128(), entero = _mm_set1_epi16 (256);
    auto mitad = [&] (__m128i c, __m128i f)
    {
        const __m128i alfa = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (c, 0xFF), 0xFF);
        return _mm_add_epi16 (c, _mm_srli_epi16 (_mm_mullo_epi16 (f, _mm_sub_epi16 (entero, alfa)), 8));
    };
    for (; x + 4 <= n; x += 4)
    {
        const __m128i c = _mm_loadu_si128 ((const __m128i*) (capa + 4 * x));
        const __m128i f = _mm_loadu_si128 ((const __m128i*) (fila + 4 * x));
        const __m128i bajo = mitad (_mm_unpacklo_epi8 (c, cero), _mm_unpacklo_epi8 (f, cero));
        const __m128i alto = mitad (_mm_unpackhi_epi8 (c, cero), _mm_unpackhi_epi8 (f, cero));
        _mm_storeu_si128 ((__m128i*) (fila + 4 * x), _mm_packus_epi16 (bajo, alto));
    }
#endif
    for (int i = 4 * x; i < 4 * n; ++i)
        fila[i] = (std::uint8_t) std::min (255u, capa[i] + ((fila[i] * (256u - capa[i | 3])) >> 8));
}

// The live layer over one row of the composite, through the row's runs of tiles with ink.
void sobreTeselas (const juce::Image::BitmapData& viva, const std::vector<bool>& tinta, int y, std::uint8_t* fila)
{
    const int columnas = teselasEn (viva.width);
    const auto conTinta = [&] (int columna) { return tinta[(size_t) ((y / ladoTesela) * columnas + columna)]; };
    for (int c = 0; c < columnas; ++c)
    {
        if (!conTinta (c))
            continue;
        const int desde = c;
        while (c + 1 < columnas && conTinta (c + 1))
            ++c;
        const int x = desde * ladoTesela, hasta = std::min (viva.width, (c + 1) * ladoTesela);
        sobre (viva.getPixelPointer (x, y), fila + 4 * x, hasta - x);
    }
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

// The backdrop stretched bilinearly from its sketch with the static layer and then the
// live layer blended over it, into an opaque image of the static layer's size: what the
// framework's transformed image fill and image blends made of them (within a level of
// rounding), row by row.
void componer (const juce::Image& boceto, const juce::Image& estatica, const juce::Image& viva,
               const std::vector<bool>& tintaViva, juce::Image& destino, const juce::AffineTransform& estiramiento)
{
    const juce::Image::BitmapData b (boceto, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (estatica, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData v (viva, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData d (destino, juce::Image::BitmapData::writeOnly);
    jassert (b.pixelStride == 4 && e.pixelStride == 4 && v.pixelStride == 4 && d.pixelStride == 3);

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
        sobreTeselas (v, tintaViva, y, mezcla.data());
        aTresBytes (mezcla.data(), d.getLinePointer (y), d.width);
    }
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
        pintarCabecera (g, false, true);
        pintarDrive (g, false, true);
        pintarCaracter (g, false, true);
        pintarDerecha (g, false, true);
        pintarPie (g);
        pintarMandos (g);
    }
    teselasVivas = teselasConTinta (capaViva);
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

    componer (fondoReducido, fondoCache, capaViva, teselasVivas, fondoAnimado,
              estirar (fondoReducido, lienzo).followedBy (juce::AffineTransform::scale (escala)));

    tiempoFondo = tiempo;
}
