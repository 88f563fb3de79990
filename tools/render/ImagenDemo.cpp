/*
 * Composes the demo's picture on one canvas: a gradient page with a header and legend, above dark
 * panels of transfer curves, spectra and waveforms. dibujarDemo slices the page into rectangles
 * from the top down and passes one to each panel function, which frames it through pantalla and
 * plots inside the smaller rectangle that comes back. The audio arrives already rendered in the
 * Demo, while the curves are computed here from its drive and character values. A variant's colour
 * depends only on its position in the vector, so legend, curves, spectra and waveform rows agree
 * as long as they index it alike.
 */
#include "ImagenDemo.h"

#include "dsp/CurvaCaracter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace render
{
// Averages power over half-overlapping windowed frames and returns n/2 + 1 values, bin k standing
// at k * rate / n Hz. Only whole frames count: with n = 4096 and 10000 samples, frames start at 0,
// 2048 and 4096, and the last 1808 samples are left out.
std::vector<float> espectroDb (const juce::AudioBuffer<float>& b, int orden)
{
    const int n = 1 << orden;
    const int salto = n / 2;
    juce::dsp::FFT fft (orden);
    std::vector<float> ventana ((size_t) n);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (ventana.data(), (size_t) n,
                                                              juce::dsp::WindowingFunction<float>::hann, false);
    // A bin-centred sine of amplitude 1 gives a magnitude of half this sum. Dividing by it and
    // doubling below therefore undoes the window's loss, whatever the FFT size.
    double sumaVentana = 0.0;
    for (float w : ventana)
        sumaVentana += w;

    std::vector<double> potencia ((size_t) n / 2 + 1, 0.0);
    // The transform works in place and needs room for 2n floats, though only n samples go in. It
    // overwrites them with its result, so the buffer is cleared again for each frame.
    std::vector<float> trama ((size_t) n * 2);
    int tramas = 0;
    const int canales = b.getNumChannels();
    for (int inicio = 0; inicio + n <= b.getNumSamples(); inicio += salto, ++tramas)
    {
        std::fill (trama.begin(), trama.end(), 0.0f);
        for (int i = 0; i < n; ++i)
        {
            float x = 0.0f;
            for (int ch = 0; ch < canales; ++ch)
                x += b.getSample (ch, inicio + i);
            // The channels are averaged before the transform, so content in opposite phase between
            // left and right cancels and does not show. The max keeps a buffer without channels
            // from dividing by zero.
            trama[(size_t) i] = x / (float) std::max (1, canales) * ventana[(size_t) i];
        }
        fft.performFrequencyOnlyForwardTransform (trama.data(), true);
        for (size_t k = 0; k < potencia.size(); ++k)
        {
            const double a = 2.0 * trama[k] / sumaVentana; // a full-scale sine reads 1
            potencia[k] += a * a;
        }
    }

    std::vector<float> db (potencia.size());
    // The 1e-20 keeps the logarithm finite: a silent bin reads -200 dB, the same value given when
    // the buffer is too short for a single frame.
    for (size_t k = 0; k < db.size(); ++k)
        db[k] = tramas > 0 ? (float) (10.0 * std::log10 (potencia[k] / tramas + 1.0e-20)) : -200.0f;
    return db;
}

namespace
{
const juce::Colour colorVariante[] = { col::amarillo, col::lima, col::ambar, col::naranja, col::rojo };

// Wraps around past the last colour, so a sixth variant would share the first one's instead of
// reading beyond the array.
juce::Colour colorDe (size_t i)
{
    return colorVariante[i % std::size (colorVariante)];
}

juce::Font fuente (float alto, bool negrita = false)
{
    return juce::Font (alto, negrita ? juce::Font::bold : juce::Font::plain);
}

// A dark screen as the window draws them: a vertical gradient, rounded corners, a faint rim.
juce::Rectangle<float> pantalla (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& titulo)
{
    g.setGradientFill (
        juce::ColourGradient (col::oscuro2, r.getX(), r.getY(), col::oscuro, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, 14.0f);
    g.setColour (col::blanco.withAlpha ((juce::uint8) 0x1A));
    g.drawRoundedRectangle (r.reduced (0.5f), 14.0f, 1.0f);
    g.setColour (col::blanco);
    g.setFont (fuente (15.0f, true));
    g.drawText (titulo, r.withHeight (34.0f).reduced (16.0f, 0.0f), juce::Justification::centredLeft);
    // What is left for plotting: a panel of 360 by 330 returns 328 by 268, its top 50 pixels below
    // the frame's.
    return r.withTrimmedTop (38.0f).reduced (16.0f, 12.0f);
}

// Draws both edges too, so 4 divisions make 5 lines. The counts are divisors and must be at least
// 1.
void rejilla (juce::Graphics& g, juce::Rectangle<float> r, int divX, int divY)
{
    g.setColour (col::blanco.withAlpha ((juce::uint8) 0x14));
    for (int i = 0; i <= divX; ++i)
        g.drawVerticalLine ((int) std::round (r.getX() + r.getWidth() * (float) i / (float) divX), r.getY(),
                            r.getBottom());
    for (int i = 0; i <= divY; ++i)
        g.drawHorizontalLine ((int) std::round (r.getY() + r.getHeight() * (float) i / (float) divY), r.getX(),
                              r.getRight());
}

void curvas (juce::Graphics& g, juce::Rectangle<float> marco, const Demo& demo)
{
    auto r = pantalla (g, marco, "Curvas  (drive " + juce::String (demo.drive, 1) + " dB)");
    rejilla (g, r, 4, 4);
    // The drive goes in ahead of the curve, as a factor on x: at 12 dB it is about 3.98, so an
    // input of 0.25 already reaches the curve as roughly 1. No output gain is applied to the
    // plotted value.
    const float ganancia = juce::Decibels::decibelsToGain (demo.drive);
    constexpr float rango = 1.3f; // both axes, so the warm curve's lower knee fits
    // Input -1 to 1 fills the full width, while only the output is scaled by rango: in a plot 268
    // high, y = 1 lands about 103 pixels above the centre, leaving headroom for values up to 1.3.
    auto punto = [&] (float x, float y)
    {
        return juce::Point<float> (r.getX() + (x + 1.0f) * 0.5f * r.getWidth(),
                                   r.getCentreY() - y / rango * 0.5f * r.getHeight());
    };
    for (size_t i = 0; i < demo.variantes.size(); ++i)
    {
        juce::Path p;
        const float c = demo.variantes[i].caracter / 100.0f;
        for (int k = 0; k <= 400; ++k)
        {
            const float x = -1.0f + 2.0f * (float) k / 400.0f;
            const auto q = punto (x, fervox::curvaCaracter (x * ganancia, c));
            k == 0 ? p.startNewSubPath (q) : p.lineTo (q);
        }
        g.setColour (colorDe (i));
        // The defaults are stroked first and thicker, so they still show at the edges where a
        // later curve runs over them.
        g.strokePath (p, juce::PathStrokeType (i == 0 ? 3.0f : 2.0f));
    }
    g.setColour (col::blanco.withAlpha ((juce::uint8) 0x80));
    g.setFont (fuente (11.0f));
    g.drawText ("entrada -1 ... 1", r.removeFromBottom (14.0f), juce::Justification::centredRight);
}

void espectros (juce::Graphics& g, juce::Rectangle<float> marco, const Demo& demo)
{
    auto r = pantalla (g, marco, "Espectros  (20 Hz - 20 kHz, 0 a -100 dB)");
    rejilla (g, r, 3, 5);
    const float nyquist = (float) demo.frecuencia * 0.5f;
    auto trazar = [&] (const juce::AudioBuffer<float>& b, juce::Colour color, float grosor)
    {
        const auto db = espectroDb (b, 14);
        // The last bin sits exactly at half the rate, hence size - 1: at 48 kHz with 8193 bins,
        // each is about 2.93 Hz wide.
        const float porBin = nyquist / (float) (db.size() - 1);
        juce::Path p;
        bool primero = true;
        for (int px = 0; px <= (int) r.getWidth(); ++px)
        {
            // Log frequency across the screen; each column takes the mean power of its bins.
            const float f0 = 20.0f * std::pow (1000.0f, (float) px / r.getWidth());
            const float f1 = 20.0f * std::pow (1000.0f, (float) (px + 1) / r.getWidth());
            // Starting at bin 1 skips DC, and k1 never falls below k0, so a column has at least
            // one bin to average. At 48 kHz the first column uses bin 6 alone and its neighbours
            // repeat it, while columns near 20 kHz span dozens of bins.
            const int k0 = juce::jlimit (1, (int) db.size() - 1, (int) std::floor (f0 / porBin));
            const int k1 = juce::jlimit (k0, (int) db.size() - 1, (int) std::floor (f1 / porBin));
            double suma = 0.0;
            // The dB values go back to power before averaging. Two bins at 0 and -100 dB then read
            // about -3 dB; a mean of the dB figures would give -50 and hide the peak.
            for (int k = k0; k <= k1; ++k)
                suma += std::pow (10.0, db[(size_t) k] / 10.0);
            const float nivel = (float) (10.0 * std::log10 (suma / (k1 - k0 + 1) + 1.0e-20));
            // 0 dB is the top edge and -100 dB the bottom, so -30 dB lies 30% of the way down;
            // levels outside are held at the edge.
            const float y = r.getY() + juce::jlimit (0.0f, 1.0f, -nivel / 100.0f) * r.getHeight();
            const juce::Point<float> q (r.getX() + (float) px, y);
            primero ? p.startNewSubPath (q) : p.lineTo (q);
            primero = false;
        }
        g.setColour (color);
        g.strokePath (p, juce::PathStrokeType (grosor));
    };
    trazar (demo.entrada, col::blanco.withAlpha ((juce::uint8) 0xB0), 2.5f);
    for (size_t i = 0; i < demo.variantes.size(); ++i)
        trazar (demo.variantes[i].salida, colorDe (i).withAlpha ((juce::uint8) 0xC0), 1.5f);

    g.setColour (col::blanco.withAlpha ((juce::uint8) 0x80));
    g.setFont (fuente (11.0f));
    const char* marcas[] = { "20 Hz", "200 Hz", "2 kHz", "20 kHz" };
    for (int i = 0; i < 4; ++i)
        g.drawText (marcas[i],
                    juce::Rectangle<float> (r.getX() + r.getWidth() * (float) i / 3.0f - (i == 3 ? 60.0f : 0.0f),
                                            r.getBottom() - 14.0f, 60.0f, 14.0f),
                    i == 3 ? juce::Justification::centredRight : juce::Justification::centredLeft);
}

void onda (juce::Graphics& g, juce::Rectangle<float> r, const juce::AudioBuffer<float>& b, juce::Colour color)
{
    // Per pixel column, the span of the samples it covers (all channels).
    const int total = b.getNumSamples();
    const int columnas = (int) r.getWidth();
    g.setColour (color);
    for (int px = 0; px < columnas; ++px)
    {
        // Multiplying in 64 bits keeps long buffers from overflowing int. Computing both ends from
        // the same formula makes columns meet without gaps: 192000 samples over 954 columns give 0
        // to 201, then 201 to 402.
        const int desde = (int) ((juce::int64) total * px / columnas);
        // With fewer samples than columns the span would be empty, so it is widened to one sample
        // and neighbouring columns repeat it.
        const int hasta = std::max (desde + 1, (int) ((juce::int64) total * (px + 1) / columnas));
        // Starting from zero makes each bar reach the centre line: samples between 0.2 and 0.5
        // draw a bar from 0 to 0.5.
        float lo = 0.0f, hi = 0.0f;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
        {
            const auto rango = juce::FloatVectorOperations::findMinAndMax (b.getReadPointer (ch, desde),
                                                                           std::min (hasta, total) - desde);
            lo = std::min (lo, rango.getStart());
            hi = std::max (hi, rango.getEnd());
        }
        const float y0 = r.getCentreY() - juce::jlimit (-1.0f, 1.0f, hi) * r.getHeight() * 0.5f;
        const float y1 = r.getCentreY() - juce::jlimit (-1.0f, 1.0f, lo) * r.getHeight() * 0.5f;
        g.fillRect (juce::Rectangle<float> (r.getX() + (float) px, y0, 1.0f, std::max (1.0f, y1 - y0)));
    }
}

void ondas (juce::Graphics& g, juce::Rectangle<float> marco, const Demo& demo)
{
    auto r = pantalla (g, marco, "Formas de onda  (4 s, escala completa = 0 dBFS)");
    const int filas = (int) demo.variantes.size() + 1;
    // Worked out before the loop, because removeFromTop shrinks r with each row.
    const float alto = r.getHeight() / (float) filas;
    for (int fila = 0; fila < filas; ++fila)
    {
        auto franja = r.removeFromTop (alto).reduced (0.0f, 3.0f);
        auto etiqueta = franja.removeFromLeft (150.0f);
        const bool esEntrada = fila == 0;
        // Row 0 is the input and does not use v, but the reference still has to bind to something,
        // so the demo must hold at least one variant. Later rows are shifted by one to index the
        // variants.
        const auto& v = esEntrada ? demo.variantes.front() : demo.variantes[(size_t) fila - 1];
        const auto color = esEntrada ? col::blanco : colorDe ((size_t) fila - 1);
        g.setColour (color);
        g.setFont (fuente (13.0f, true));
        g.drawText (esEntrada ? juce::String ("Entrada") : juce::String (juce::CharPointer_UTF8 (v.rotulo.c_str())),
                    etiqueta, juce::Justification::centredLeft);
        g.setColour (col::blanco.withAlpha ((juce::uint8) 0x14));
        g.drawHorizontalLine ((int) franja.getCentreY(), franja.getX(), franja.getRight());
        onda (g, franja, esEntrada ? demo.entrada : v.salida, color.withAlpha ((juce::uint8) 0xE0));
    }
}
} // namespace

juce::Image dibujarDemo (const Demo& demo)
{
    juce::Image imagen (juce::Image::ARGB, anchoImagen, altoImagen, true);
    juce::Graphics g (imagen);
    const auto todo = imagen.getBounds().toFloat();

    // The window's backdrop: light yellow top left to deep yellow bottom right.
    juce::ColourGradient fondo (col::amarilloClaro, 0.0f, 0.0f, col::amarilloHondo, todo.getRight(), todo.getBottom(),
                                false);
    fondo.addColour (0.5, col::amarillo);
    g.setGradientFill (fondo);
    g.fillAll();

    auto r = todo.reduced (32.0f, 24.0f);
    auto cabecera = r.removeFromTop (56.0f);
    g.setColour (col::tinta);
    g.setFont (fuente (30.0f, true));
    g.drawText ("FERVOX 808", cabecera.removeFromLeft (260.0f), juce::Justification::centredLeft);
    g.setFont (fuente (15.0f));
    g.drawText ("demo: drums and bass, " + juce::String (demo.frecuencia / 1000.0, 0) +
                    " kHz, settings by default, character as the four buttons set it",
                cabecera, juce::Justification::centredLeft);

    // The legend: one chip per render.
    auto leyenda = r.removeFromTop (30.0f);
    // Each call cuts 180 pixels off the left of the legend strip, so the order of calls is the
    // order on screen. The strip is 1136 wide: the input and five variants take 1080, and a
    // seventh chip would be squeezed.
    auto chip = [&] (const juce::String& texto, juce::Colour color)
    {
        auto c = leyenda.removeFromLeft (180.0f);
        g.setColour (col::tinta);
        g.fillRoundedRectangle (c.reduced (2.0f, 4.0f), 10.0f);
        g.setColour (color);
        g.fillEllipse (c.getX() + 12.0f, c.getCentreY() - 5.0f, 10.0f, 10.0f);
        g.setFont (fuente (13.0f, true));
        g.drawText (texto, c.withTrimmedLeft (30.0f), juce::Justification::centredLeft);
    };
    chip ("Entrada", col::blanco);
    for (size_t i = 0; i < demo.variantes.size(); ++i)
        chip (juce::String (juce::CharPointer_UTF8 (demo.variantes[i].rotulo.c_str())), colorDe (i));
    r.removeFromTop (12.0f);

    // The fixed heights above and here leave 404 of the 852 usable pixels for the waveforms, which
    // take whatever remains. Making one strip taller therefore shrinks the waveform rows.
    auto arriba = r.removeFromTop (330.0f);
    curvas (g, arriba.removeFromLeft (360.0f), demo);
    arriba.removeFromLeft (20.0f);
    espectros (g, arriba, demo);
    r.removeFromTop (20.0f);
    ondas (g, r, demo);
    return imagen;
}
} // namespace render
