#include "EstiloFervox.h"

#include "CompatJuce.h"
#include "GeometriaMandos.h"
#include "Primitivas.h"
#include "Vocabulario.h"

#include "processor/Parametros.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

using namespace fervox;

namespace
{
// The slider that bears exactly this component ID is drawn as the large drive knob.
const juce::String idHeroe { "heroe" };

juce::Colour blancoAlfa (juce::uint8 alfa)
{
    return juce::Colours::white.withAlpha (alfa);
}

juce::Path arco (juce::Point<float> centro, float radio, float desde, float hasta)
{
    juce::Path p;
    p.addCentredArc (centro.x, centro.y, radio, radio, 0.0f, desde, hasta, true);
    return p;
}

juce::PathStrokeType trazoRedondo (float ancho)
{
    return { ancho, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::Rectangle<float> circulo (juce::Point<float> centro, float radio)
{
    return juce::Rectangle<float> (2.0f * radio, 2.0f * radio).withCentre (centro);
}

// A vertical gradient over a circle, its top to its bottom.
juce::ColourGradient degradadoCirculo (juce::Colour arriba, juce::Colour abajo, juce::Point<float> centro, float radio)
{
    return { arriba, centro.x, centro.y - radio, abajo, centro.x, centro.y + radio, false };
}

// The drive knob, measured from its outer radius R.
// Where each part goes: GeometriaMandos.h.
namespace heroe
{
constexpr float grosorArco = 10.0f;
constexpr float brilloArco = 0.75f;
constexpr float grosorMarca = 2.0f;
constexpr double pasoMarca = 5.0; // a tick every 5 dB of drive, both ends included
constexpr int intervalos = (int) ((fervox::param::drive.maximo - fervox::param::drive.minimo) / pasoMarca);
constexpr float minimoArco = 0.002f; // below this position the value arc is not drawn
constexpr float halo = 26.0f;        // pointer diameters
constexpr float punto = 13.0f;
} // namespace heroe

// The small knobs (their parts' places: GeometriaMandos.h).
namespace pequeno
{
constexpr float minimoArco = 0.01f; // radians between value and origin before an arc shows
const juce::Colour cuerpoArriba { 0xFF2A2A2E };
} // namespace pequeno

// The help texts: lines balanced within 400 px, centred, in a box 14 wider and 6 taller,
// beside the pointer (24 px right or 12 px left of it, 6 px below or above), or 6 px
// clear of the control it speaks of, rounded by 5.
namespace ayuda
{
constexpr float anchoMaximo = 400.0f;
constexpr int margenAncho = 14;
constexpr int margenAlto = 6;
constexpr int aLaDerecha = 24;
constexpr int aLaIzquierda = 12;
constexpr int vertical = 6;
constexpr float esquina = 5.0f;
} // namespace ayuda

// The popup menus: rows of body text on the screens' dark, the row under the
// pointer yellow with ink, the choice in force marked by a yellow dot, and
// each section's name in small yellow capitals.
namespace menu
{
constexpr float esquina = ayuda::esquina;
constexpr float margenTexto = 24.0f; // room for the dot on the left
constexpr float radioPunto = 3.0f;
constexpr float centroPunto = 12.0f;
constexpr float alturaSeccion = 9.5f;
// A submenu's chevron, in a margin of its own at the row's right.
constexpr float margenFlecha = 20.0f;
constexpr float anchoFlecha = 3.5f;
constexpr float altoFlecha = 7.0f;
constexpr float grosorFlecha = 1.5f;
constexpr float espaciadoSeccion = 0.12f;
} // namespace menu

// The switch (its pill and light: GeometriaMandos.h), the text after the light.
namespace interruptor
{
using geometria::interruptor::margen;
constexpr float halo = 12.0f;
constexpr float luz = 7.0f;
constexpr float textoIzq = 28.0f;
constexpr float textoDer = 12.0f;
} // namespace interruptor
} // namespace

namespace
{
// The embedded typefaces, made once for the process. The framework's glyph
// cache keeps every typeface it has drawn with alive after its window has
// gone, so one made per window would stay behind each time a host opens and
// closes the window (about 90 KB a time).
juce::Typeface::Ptr tipoUnico (const char* datos, int tamano)
{
    return juce::Typeface::createSystemTypefaceFor (datos, (size_t) tamano);
}

const juce::Typeface::Ptr& tipoExtraDelProceso()
{
    static const auto tipo = tipoUnico (BinaryData::PlusJakartaSans800_ttf, BinaryData::PlusJakartaSans800_ttfSize);
    return tipo;
}

const juce::Typeface::Ptr& tipoNegritaDelProceso()
{
    static const auto tipo = tipoUnico (BinaryData::PlusJakartaSans700_ttf, BinaryData::PlusJakartaSans700_ttfSize);
    return tipo;
}
} // namespace

EstiloFervox::EstiloFervox()
    : tipoExtra (tipoExtraDelProceso())
    , tipoNegrita (tipoNegritaDelProceso())
{
    setColour (juce::Label::textColourId, col::tinta);
    setColour (juce::TooltipWindow::backgroundColourId, col::oscuro);
    setColour (juce::TooltipWindow::textColourId, col::blanco);
    setColour (juce::TooltipWindow::outlineColourId, col::oscuro2);
}

EstiloFervox::~EstiloFervox() = default;

juce::Font EstiloFervox::fuente (float altura) const
{
    return compat::fuenteDe (tipoExtra, altura);
}

juce::Font EstiloFervox::fuenteMedia (float altura) const
{
    return compat::fuenteDe (tipoNegrita, altura);
}

juce::TextLayout EstiloFervox::maquetarAyuda (const juce::String& texto, juce::Colour color) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (texto, fuenteMedia (alturaCuerpo), color);
    juce::TextLayout maqueta;
    maqueta.createLayoutWithBalancedLineLengths (s, ayuda::anchoMaximo);
    return maqueta;
}

juce::Rectangle<int> EstiloFervox::getTooltipBounds (const juce::String& texto, juce::Point<int> posicion,
                                                     juce::Rectangle<int> area)
{
    using namespace ayuda;
    const auto maqueta = maquetarAyuda (texto, col::blanco);
    const int w = (int) maqueta.getWidth() + margenAncho;
    const int h = (int) maqueta.getHeight() + margenAlto;
    const auto junto = juce::Rectangle<int> (
                           posicion.x > area.getCentreX() ? posicion.x - (w + aLaIzquierda) : posicion.x + aLaDerecha,
                           posicion.y > area.getCentreY() ? posicion.y - (h + vertical) : posicion.y + vertical, w, h)
                           .constrainedWithin (area);
    const auto control =
        zonaDeAyuda ? zonaDeAyuda (posicion.toFloat()).getSmallestIntegerContainer() : juce::Rectangle<int>();
    if (control.isEmpty())
        return junto;

    // Below the control, above it, then to its right or left, centred on the pointer
    // along that side: the first that stays in the area and clear of the control.
    const auto libre = control.expanded (vertical);
    const juce::Rectangle<int> lados[] = {
        { posicion.x - w / 2, libre.getBottom(), w, h },
        { posicion.x - w / 2, libre.getY() - h, w, h },
        { libre.getRight(), posicion.y - h / 2, w, h },
        { libre.getX() - w, posicion.y - h / 2, w, h },
    };
    for (auto lado : lados)
    {
        // Slid along its side to fit; only a side that cannot hold it is passed over.
        lado = lado.constrainedWithin (area);
        if (area.contains (lado) && !lado.intersects (control))
            return lado;
    }
    return junto;
}

void EstiloFervox::drawTooltip (juce::Graphics& g, const juce::String& texto, int width, int height)
{
    const auto caja = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (caja, ayuda::esquina);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (caja.reduced (0.5f), ayuda::esquina, 1.0f);
    maquetarAyuda (texto, findColour (juce::TooltipWindow::textColourId)).draw (g, caja);
}

void EstiloFervox::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto caja = juce::Rectangle<int> (width, height).toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (col::oscuro2, 0.0f, col::oscuro, caja.getBottom()));
    g.fillRect (caja);
    g.setColour (col::amarillo.withAlpha ((juce::uint8) 0x40));
    g.drawRect (caja, 1.0f);
}

void EstiloFervox::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool separador, bool activo,
                                      bool resaltado, bool marcado, bool conSubmenu, const juce::String& texto,
                                      const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    using namespace menu;
    const auto caja = area.toFloat();
    if (separador)
    {
        g.setColour (blancoAlfa (0x14));
        g.fillRect (caja.withSizeKeepingCentre (caja.getWidth() - 2 * centroPunto, 1.0f));
        return;
    }
    const bool bajoElPuntero = resaltado && activo;
    if (bajoElPuntero)
    {
        g.setColour (col::amarillo);
        g.fillRoundedRectangle (caja.reduced (2.0f, 0.0f), esquina);
    }
    const auto tinta = bajoElPuntero ? col::tinta : (activo ? col::blanco : blancoAlfa (0x73));
    if (marcado)
    {
        g.setColour (bajoElPuntero ? col::tinta : col::amarillo);
        g.fillEllipse (juce::Rectangle<float> (2 * radioPunto, 2 * radioPunto)
                           .withCentre ({ caja.getX() + centroPunto, caja.getCentreY() }));
    }
    g.setColour (tinta);
    g.setFont (getPopupMenuFont());
    g.drawText (texto, caja.withTrimmedLeft (margenTexto).withTrimmedRight (conSubmenu ? margenFlecha : 0.0f),
                juce::Justification::centredLeft, true);
    if (conSubmenu)
    {
        // A chevron at the right edge, pointing to where the submenu opens.
        const juce::Point<float> punta { caja.getRight() - margenFlecha / 2.0f + anchoFlecha / 2.0f,
                                         caja.getCentreY() };
        juce::Path flecha;
        flecha.startNewSubPath (punta.x - anchoFlecha, punta.y - altoFlecha / 2.0f);
        flecha.lineTo (punta);
        flecha.lineTo (punta.x - anchoFlecha, punta.y + altoFlecha / 2.0f);
        g.strokePath (flecha, trazoRedondo (grosorFlecha));
    }
}

void EstiloFervox::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                               const juce::String& nombre)
{
    using namespace menu;
    g.setColour (col::amarillo);
    g.setFont (fuente (alturaSeccion).withExtraKerningFactor (espaciadoSeccion));
    g.drawText (nombre, area.toFloat().withTrimmedLeft (margenTexto), juce::Justification::bottomLeft, true);
}

juce::Font EstiloFervox::getPopupMenuFont()
{
    return fuenteMedia (alturaCuerpo);
}

juce::Font EstiloFervox::getLabelFont (juce::Label& etiqueta)
{
    return etiqueta.getFont();
}

void EstiloFervox::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                     float startAngle, float endAngle, juce::Slider& slider)
{
    const juce::Rectangle<float> caja ((float) x, (float) y, (float) width, (float) height);
    const float angulo = startAngle + position * (endAngle - startAngle);

    if (slider.getComponentID() == idHeroe)
        dibujarHeroe (g, caja, angulo, position, startAngle, endAngle, slider.getValue());
    else
        dibujarPequeno (g, caja, angulo, startAngle, endAngle, slider.getRange());
}

void EstiloFervox::dibujarHeroe (juce::Graphics& g, juce::Rectangle<float> caja, float angulo, float posicion,
                                 float inicio, float fin, double valor) const
{
    using namespace heroe;
    const auto medidas = geometria::medirHeroe (caja);
    const auto c = medidas.centro;
    const float R = medidas.R;
    const float radioArco = medidas.radioArco;

    // Body and rim.
    g.setGradientFill (degradadoCirculo (col::oscuro2, col::oscuro, c, R));
    g.fillEllipse (circulo (c, R));
    g.setColour (blancoAlfa (0x14));
    g.drawEllipse (circulo (c, R).reduced (0.5f), 1.0f);

    // Track.
    g.setColour (blancoAlfa (0x12));
    g.strokePath (arco (c, radioArco, inicio, fin), trazoRedondo (grosorArco));

    // Ticks at every 5 dB, lit once the drive has reached them.
    for (int k = 0; k <= intervalos; ++k)
    {
        const float a = inicio + ((float) k / (float) intervalos) * (fin - inicio);
        const bool encendida = valor + 0.01 >= fervox::param::drive.minimo + pasoMarca * k;
        g.setColour (blancoAlfa (encendida ? 115 : 41));
        g.drawLine ({ c.getPointOnCircumference (medidas.radioMarcaExterior, a),
                      c.getPointOnCircumference (medidas.radioMarcaInterior, a) },
                    grosorMarca);
    }

    if (posicion > minimoArco)
        trazoBrillante (g, arco (c, radioArco, inicio, angulo), grosorArco, col::amarillo, brilloArco);

    // Pointer: a yellow halo around a white dot, riding on the arc.
    const auto puntero = c.getPointOnCircumference (radioArco, angulo);
    g.setColour (col::amarillo.withAlpha ((juce::uint8) 0x40));
    g.fillEllipse (circulo (puntero, halo / 2.0f));
    g.setColour (col::blanco);
    g.fillEllipse (circulo (puntero, punto / 2.0f));

    // Caption, spaced out and centred by its measured width.
    const auto rotulo = texto (fervox::param::drive.rotulo);
    const auto fuenteRotulo = fuenteMedia (12.0f).withExtraKerningFactor (0.22f);
    const float ancho = compat::anchoTexto (fuenteRotulo, rotulo);
    g.setColour (col::blanco.withAlpha ((juce::uint8) 0x8C));
    g.setFont (fuenteRotulo);
    g.drawText (rotulo, juce::Rectangle<float> (c.x - ancho / 2.0f, c.y - 66.0f, ancho + 4.0f, 16.0f),
                juce::Justification::centredLeft, false);

    // Value and unit.
    g.setColour (col::blanco);
    g.setFont (fuente (58.0f).withExtraKerningFactor (-0.02f));
    g.drawText (juce::String (valor, 1), geometria::cajaValorHeroe (c), juce::Justification::centred);

    g.setColour (col::amarillo);
    g.setFont (fuenteMedia (15.0f));
    g.drawText ("dB", geometria::cajaUnidadHeroe (c), juce::Justification::centred);
}

void EstiloFervox::dibujarPequeno (juce::Graphics& g, juce::Rectangle<float> caja, float angulo, float inicio,
                                   float fin, juce::Range<double> rango) const
{
    using namespace pequeno;
    const auto medidas = geometria::medirPequeno (caja);
    const auto c = medidas.centro;
    const float t = medidas.grosor;
    const float r = medidas.radioArco;

    g.setColour (col::tinta.withAlpha ((juce::uint8) 0x1A));
    g.strokePath (arco (c, r, inicio, fin), trazoRedondo (t));

    // A range that spans zero fills from its zero point; any other from the start of the travel.
    float origen = inicio;
    if (rango.getStart() < 0.0 && rango.getEnd() > 0.0)
        origen = inicio + (float) (-rango.getStart() / rango.getLength()) * (fin - inicio);

    if (std::abs (angulo - origen) > minimoArco)
    {
        g.setColour (col::tinta);
        g.strokePath (arco (c, r, std::min (angulo, origen), std::max (angulo, origen)), trazoRedondo (t));
    }

    // Body with its drop shadow, gradient and faint rim.
    const float b = medidas.radioCuerpo;
    juce::Path cuerpo;
    cuerpo.addEllipse (circulo (c, b));
    sombraDeTrazado (g, { juce::Colours::black.withAlpha ((juce::uint8) 0x4C), 12, { 0, 5 } }, cuerpo,
                     &mascarasGuardadas());
    g.setGradientFill (degradadoCirculo (cuerpoArriba, col::oscuro, c, b));
    g.fillPath (cuerpo);
    g.setColour (blancoAlfa (0x1A));
    g.drawEllipse (circulo (c, b).reduced (0.5f), 1.0f);

    g.setColour (col::amarillo);
    g.fillEllipse (circulo (c.getPointOnCircumference (medidas.distanciaPunto, angulo), medidas.radioPunto));
}

void EstiloFervox::drawToggleButton (juce::Graphics& g, juce::ToggleButton& boton, bool highlighted, bool)
{
    using namespace interruptor;
    const float w = std::max (0.0f, (float) boton.getWidth() - 2.0f * margen);
    const float h = std::max (0.0f, (float) boton.getHeight() - 2.0f * margen);
    const juce::Rectangle<float> pastilla (margen, margen, w, h);
    const auto centroLuz = geometria::centroLuz ((float) boton.getHeight());

    if (boton.getToggleState())
    {
        oscuroSolido (g, pastilla, h / 2.0f);
        g.setColour (col::amarillo.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (circulo (centroLuz, halo / 2.0f));
        g.setColour (col::amarillo);
        g.fillEllipse (circulo (centroLuz, luz / 2.0f));
        g.setColour (col::amarillo);
    }
    else
    {
        vidrio (g, pastilla, h / 2.0f, highlighted ? 1.25f : 1.0f, false);
        g.setColour (col::tinta.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (circulo (centroLuz, luz / 2.0f));
        g.setColour (col::tinta);
    }

    g.setFont (fuente (alturaCuerpo).withExtraKerningFactor (0.04f));
    g.drawText (boton.getButtonText(),
                juce::Rectangle<float> (margen + textoIzq, margen,
                                        std::max (0.0f, std::max (0.0f, w - textoIzq) - textoDer), h),
                juce::Justification::centred, true);
}
