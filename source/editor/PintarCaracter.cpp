// The left card: the character section (title, current name and percentage, the
// four character buttons) and the curve screen, where the transfer curve that the
// processor applies is drawn live for the current drive and character.

#include "Editor.h"
#include "Lecturas.h"
#include "Primitivas.h"
#include "Rotulos.h"
#include "Vocabulario.h"

#include "dsp/CurvaCaracter.h"
#include "processor/EntradasCurva.h"
#include "processor/Parametros.h"

using namespace fervox;

namespace
{

// The character buttons' glass and names.
constexpr float intensidadBoton = 0.9f;
constexpr float alturaBoton = 11.5f;

// The section's texts, inside tarjetaIzq.
constexpr float margenTitulo = 18.0f; // from the card's left edge
constexpr float altoTitulo = 16.0f;   // from the card's top edge
const juce::Rectangle<float> cajaNombre { 150.0f, 160.0f, 130.0f, 34.0f };
constexpr float alturaNombre = 28.0f;
constexpr float alturaPorcentaje = 12.0f;

// The curve is plotted inside the screen, clear of its rounded corners.
constexpr float margenCurvaX = 14.0f;
constexpr float margenCurvaY = 12.0f;
const juce::Colour colorCruz = juce::Colours::white.withAlpha ((juce::uint8) 0x0F);
const juce::Colour colorDiagonal = juce::Colours::white.withAlpha ((juce::uint8) 0x24);
const float trazosDiagonal[] = { 3.0f, 4.0f }; // drawn, skipped
constexpr int segmentosCurva = 120;            // 121 points from x = -1 to 1
constexpr float grosorCurva = 2.4f;
constexpr float brilloCurva = 0.65f;

juce::Rectangle<float> areaCurva()
{
    return pantallaCurva.reduced (margenCurvaX, margenCurvaY);
}
} // namespace

void Editor::pintarCaracter (juce::Graphics& g, Capa capa)
{
    if (capa == Capa::estatica)
    {
        vidrio (g, tarjetaIzq, radio::tarjeta, 1.0f, true);
        oscuroSolido (g, pantallaCurva, radio::pantalla);
        for (int i = 0; i < numCaracteres; ++i)
            vidrio (g, celdaCaracter (i), radio::boton, intensidadBoton, false);
        return;
    }

    const float caracter = valorParametro (idParam::caracter);
    const int actual = indiceCaracter (caracter);

    // The buttons: the current character's becomes a dark plate with its name in yellow.
    g.setFont (estilo.fuente (alturaBoton));
    for (int i = 0; i < numCaracteres; ++i)
    {
        const auto celda = celdaCaracter (i);
        if (i == actual)
        {
            oscuroSolido (g, celda, radio::boton);
            g.setColour (col::amarillo);
        }
        else
        {
            g.setColour (col::tinta);
        }
        g.drawText (texto (caracteres[i].nombre), celda, juce::Justification::centred, true);
    }

    g.setColour (col::tinta.withAlpha (rotulo::alfaTinta));
    rotulo::aLaIzquierda (g, estilo.fuenteMedia (rotulo::altura).withExtraKerningFactor (rotulo::espaciado),
                          texto (param::caracter.rotulo), tarjetaIzq.getX() + margenTitulo,
                          tarjetaIzq.getY() + altoTitulo, rotulo::altoCaja);

    g.setColour (col::tinta);
    g.setFont (estilo.fuente (alturaNombre));
    g.drawText (texto (caracteres[actual].nombre), cajaNombre, juce::Justification::centredLeft, true);

    g.setColour (col::tinta.withAlpha (rotulo::alfaTinta));
    g.setFont (estilo.fuenteMedia (alturaPorcentaje));
    g.drawText (lectura::porcentaje (caracter), lecturaCaracterZona, juce::Justification::centredLeft, true);

    pintarCurva (g);
}

void Editor::pintarCurva (juce::Graphics& g)
{
    const auto area = areaCurva();

    g.setColour (colorCruz);
    g.drawHorizontalLine ((int) area.getCentreY(), area.getX(), area.getRight());
    g.drawVerticalLine ((int) area.getCentreX(), area.getY(), area.getBottom());

    // The line output = input, for reference.
    juce::Path diagonal, discontinua;
    diagonal.startNewSubPath (area.getBottomLeft());
    diagonal.lineTo (area.getTopRight());
    juce::PathStrokeType (1.0f).createDashedStroke (discontinua, diagonal, trazosDiagonal,
                                                    juce::numElementsInArray (trazosDiagonal));
    g.setColour (colorDiagonal);
    g.fillPath (discontinua);

    const auto entradas = entradasCurva (valorParametro (idParam::drive), valorParametro (idParam::caracter));
    juce::Path curva;
    for (int i = 0; i <= segmentosCurva; ++i)
    {
        const float x = 2.0f * (float) i / (float) segmentosCurva - 1.0f;
        const float y = juce::jlimit (-1.0f, 1.0f, curvaCaracter (entradas.ganancia * x, entradas.c));
        const juce::Point<float> punto { area.getX() + (x + 1.0f) / 2.0f * area.getWidth(),
                                         area.getBottom() - (y + 1.0f) / 2.0f * area.getHeight() };
        if (i == 0)
            curva.startNewSubPath (punto);
        else
            curva.lineTo (punto);
    }
    trazoBrillante (g, curva, grosorCurva, col::amarillo, brilloCurva);
}
