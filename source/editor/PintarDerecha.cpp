// The right card: captions and values of the mix and output knobs, and the meter
// screen with the input and output bars, their peak numbers and the compensation line.

#include "Editor.h"
#include "Lecturas.h"
#include "Primitivas.h"
#include "Rotulos.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

#include <algorithm>

using namespace fervox;

namespace
{
constexpr float altoTitulo = 16.0f; // captions 16 px under the card's top edge
constexpr float alturaValor = 16.0f;

// The meter screen's content, inside its margins: two rows, a separator, the compensation line.
constexpr float margenMedidorX = 16.0f;
constexpr float margenMedidorY = 14.0f;
constexpr float filaEntrada = 12.0f; // row centre lines below the area's top
constexpr float filaSalida = 44.0f;
constexpr float filaSeparador = 66.0f;
// Unlike filaEntrada and filaSalida, this is the top edge of the line's box, not its centre: with
// altoCompensacion at 18, the text's middle falls 83 px below the area's top.
constexpr float filaCompensacion = 74.0f;

constexpr float anchoEtiqueta = 34.0f;
constexpr float altoEtiqueta = 14.0f;
constexpr float alturaEtiqueta = 10.5f;
constexpr juce::uint8 alfaEtiqueta = 0x80;

// The track starts 36 px into the area and leaves 52 px on its right for the number.
constexpr float inicioPista = 36.0f;
// The 36 px before the track plus the 52 px after it: a change to inicioPista has to be carried
// into this sum too, or the track's right edge moves and the number's box changes width.
constexpr float restoPista = 88.0f;
constexpr float altoPista = 8.0f;
// Half of altoPista, so the track's ends are full half circles.
constexpr float esquinaPista = 4.0f;
constexpr float minimoBarra = 1.0f; // a bar of a pixel or less is not drawn
constexpr float halo = 2.5f;
constexpr float esquinaHalo = 6.0f;
constexpr juce::uint8 alfaHalo = 0x38;
const juce::Colour colorPista = juce::Colours::white.withAlpha ((juce::uint8) 0x14);

constexpr float separacionNumero = 6.0f;
constexpr float altoNumero = 16.0f;
constexpr float alturaNumero = 12.0f;
constexpr juce::uint8 alfaNumero = 0xCC;

const juce::Colour colorSeparador = juce::Colours::white.withAlpha ((juce::uint8) 0x14);
constexpr float anchoEtiquetaCompensacion = 120.0f;
constexpr float anchoValorCompensacion = 90.0f;
constexpr float altoCompensacion = 18.0f;
constexpr float alturaValorCompensacion = 13.0f;
constexpr juce::uint8 alfaApagado = 0x4C;

juce::Rectangle<float> areaMedidor()
{
    return pantallaMedidor.reduced (margenMedidorX, margenMedidorY);
}

juce::Rectangle<float> pistaMedidor (juce::Rectangle<float> area, float y)
{
    // Here y is the track's centre line, so half the height is taken off: for a row at y = 44 the
    // track runs from 40 to 48.
    return { area.getX() + inicioPista, y - altoPista / 2.0f, area.getWidth() - restoPista, altoPista };
}

// The length of the bar drawn on a track for a meter position from 0 to 1: none when too short.
float largoBarra (float relleno, juce::Rectangle<float> pista)
{
    // Only the lower end is held: a negative position gives no bar, but one above 1 would run past
    // the track, so callers must keep relleno at 1 or below.
    const float largo = std::max (0.0f, relleno * pista.getWidth());
    return largo > minimoBarra ? largo : 0.0f;
}

} // namespace

void Editor::pintarDerecha (juce::Graphics& g, Capa capa)
{
    // The two glass plates belong to the static layer alone; a call for another layer goes on to
    // the texts, which follow the parameters.
    if (capa == Capa::estatica)
    {
        vidrio (g, tarjetaDer, radio::tarjeta, 1.0f, true);
        oscuroSolido (g, pantallaMedidor, radio::pantalla);
        return;
    }

    // Each knob's caption over it and its value under it, centred on one column.
    auto lecturaMando = [&g, this] (juce::Rectangle<float> zona, const juce::String& titulo, const juce::String& valor)
    {
        g.setColour (col::tinta.withAlpha (rotulo::alfaTinta));
        // The zone gives only the column's centre here. The height is taken from the card, so both
        // captions sit on one line wherever their value zones are.
        rotulo::centrado (g, estilo.fuenteMedia (rotulo::altura).withExtraKerningFactor (rotulo::espaciado), titulo,
                          zona.getCentreX(), tarjetaDer.getY() + altoTitulo, rotulo::altoCaja);

        g.setColour (col::tinta);
        g.setFont (estilo.fuente (alturaValor));
        g.drawText (valor, zona, juce::Justification::centred, true);
    };

    lecturaMando (lecturaMezclaZona, texto (param::mezcla.rotulo),
                  lectura::porcentaje (valorParametro (idParam::mezcla)));
    lecturaMando (lecturaSalidaZona, texto (param::salida.rotulo),
                  lectura::decibelios (valorParametro (idParam::salida)));
}

// Draws over the dark screen that pintarDerecha puts in the static layer. What varies here is
// summed up in firmaMedidor, so a new changing element needs a field there and in the comparison.
void Editor::pintarMedidor (juce::Graphics& g)
{
    const auto area = areaMedidor();
    auto barraMedidor = [&g, this, area] (float y, const juce::String& etiqueta, float relleno, float pico)
    {
        g.setColour (col::blanco.withAlpha (alfaEtiqueta));
        g.setFont (estilo.fuenteMedia (alturaEtiqueta));
        g.drawText (etiqueta,
                    juce::Rectangle<float> (area.getX(), y - altoEtiqueta / 2.0f, anchoEtiqueta, altoEtiqueta),
                    juce::Justification::centredLeft, true);

        const auto pista = pistaMedidor (area, y);
        g.setColour (colorPista);
        g.fillRoundedRectangle (pista, esquinaPista);

        // Decided by the peak, not by the bar's length: the number turns red even when the bar is
        // too short to be drawn.
        const bool alTope = lectura::picoAlTope (pico);
        const float largo = largoBarra (relleno, pista);
        if (largo > 0.0f)
        {
            const auto color = alTope ? col::rojo : col::amarillo;
            const auto barra = pista.withWidth (largo);
            g.setColour (color.withAlpha (alfaHalo));
            // The halo goes down first, 2.5 px beyond the bar on each side (13 px high for a bar
            // of 8), and the opaque bar then covers its middle.
            g.fillRoundedRectangle (barra.expanded (halo), esquinaHalo);
            g.setColour (color);
            g.fillRoundedRectangle (barra, esquinaPista);
        }

        g.setColour (alTope ? col::rojo : col::blanco.withAlpha (alfaNumero));
        g.setFont (estilo.fuente (alturaNumero));
        // Of the 52 px right of the track, 6 are the gap and the other 46 hold the number, set
        // against the area's right edge.
        const float xNumero = pista.getRight() + separacionNumero;
        g.drawText (lectura::pico (pico),
                    juce::Rectangle<float> (xNumero, y - altoNumero / 2.0f, area.getRight() - xNumero, altoNumero),
                    juce::Justification::centredRight, true);
    };

    barraMedidor (area.getY() + filaEntrada, "IN", medidorEntrada, picoEntrada);
    barraMedidor (area.getY() + filaSalida, "OUT", medidorSalida, picoSalida);

    g.setColour (colorSeparador);
    g.drawHorizontalLine ((int) (area.getY() + filaSeparador), area.getX(), area.getRight());

    const float yCompensacion = area.getY() + filaCompensacion;
    g.setColour (col::blanco.withAlpha (alfaEtiqueta));
    g.setFont (estilo.fuenteMedia (alturaEtiqueta));
    g.drawText (texto ("COMPENSACIÓN"),
                juce::Rectangle<float> (area.getX(), yCompensacion, anchoEtiquetaCompensacion, altoCompensacion),
                juce::Justification::centredLeft, true);

    const bool activa = valorParametro (idParam::compensar) > 0.5f;
    g.setColour (activa ? col::amarillo : col::blanco.withAlpha (alfaApagado));
    g.setFont (estilo.fuente (alturaValorCompensacion));
    g.drawText (lectura::compensacion (activa, procesador.compensacionDb.load()),
                juce::Rectangle<float> (area.getRight() - anchoValorCompensacion, yCompensacion, anchoValorCompensacion,
                                        altoCompensacion),
                juce::Justification::centredRight, true);
}

// The whole line across the area, with the same top and height as the texts in pintarMedidor, so
// it takes in the label, the value and the gap between them.
juce::Rectangle<float> Editor::zonaCompensacion()
{
    const auto area = areaMedidor();
    return { area.getX(), area.getY() + filaCompensacion, area.getWidth(), altoCompensacion };
}

// Reduces the meter's state to what shows, using the same helpers as the drawing, so that changes
// too small to see leave the signature equal.
Editor::FirmaMedidor Editor::firmaMedidor() const
{
    // Only the track's width is used below, so any row height would do.
    const auto pista = pistaMedidor (areaMedidor(), 0.0f);
    const float picos[] = { picoEntrada, picoSalida }, rellenos[] = { medidorEntrada, medidorSalida };
    FirmaMedidor f {};
    for (size_t k = 0; k < 2; ++k)
    {
        // In whole thousandths of a pixel: a bar of 12.3456 px becomes 12346, while bars of 0.4
        // and 0.9 px both become 0, as neither is drawn.
        f.milesimas[k] = std::nearbyint ((double) largoBarra (rellenos[k], pista) * 1000.0);
        f.infinitos[k] = lectura::picoInfinito (picos[k]);
        // An infinite peak is entered as 0 dB; the flag in infinitos keeps it apart from a real 0.
        f.numeros[k] = lectura::decimas (f.infinitos[k] ? 0.0f : lectura::decibeliosPico (picos[k]));
        f.alTope[k] = lectura::picoAlTope (picos[k]);
    }
    const float db = procesador.compensacionDb.load();
    f.activa = valorParametro (idParam::compensar) > 0.5f;
    f.conSigno = f.activa && lectura::conSigno (db);
    // While compensation is off the figure stays at 0 and conSigno at false, so a moving
    // compensacionDb does not change the signature.
    f.compensacion = lectura::decimas (f.activa ? db : 0.0f);
    return f;
}

bool Editor::FirmaMedidor::operator== (const FirmaMedidor& o) const
{
    // Each field has to be compared here: one left out could change without the signatures
    // differing.
    return milesimas == o.milesimas && numeros == o.numeros && infinitos == o.infinitos && alTope == o.alTope &&
           activa == o.activa && conSigno == o.conSigno && compensacion == o.compensacion;
}
