// The look-and-feel and the drawing primitives, checked on real renders: the
// marks of the knobs and switches must land where their geometry puts them.

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/CompatJuce.h"
#include "editor/EstiloFervox.h"
#include "editor/GeometriaMandos.h"
#include "editor/Primitivas.h"
#include "editor/Vocabulario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
namespace id = fervox::idParam;
namespace col = fervox::col;
namespace geometria = fervox::geometria;
using fervox::botonCompensarZona;
using fervox::botonTechoZona;
using fervox::mandoDriveZona;
using fervox::mandoMezclaZona;
using fervox::mandoSalidaZona;

const float pi = juce::MathConstants<float>::pi;

enum class Marca
{
    blanco,   // the hero's pointer dot
    amarillo, // value arc of the hero, pointer dot of a small knob, lit switch
    oscuro,   // the dark body or an unlit track on it
    tinta,    // the value arc of a small knob
    sinTinta, // a small knob's track where no value arc runs
    marcaEncendida,
    marcaApagada,
};

::testing::AssertionResult muestra (const juce::Image& imagen, juce::Point<float> p, Marca marca)
{
    const auto c = imagen.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    auto cerca = [&] (juce::Colour objetivo, int tolerancia)
    {
        return std::abs (c.getRed() - objetivo.getRed()) <= tolerancia &&
               std::abs (c.getGreen() - objetivo.getGreen()) <= tolerancia &&
               std::abs (c.getBlue() - objetivo.getBlue()) <= tolerancia;
    };
    const int gris = c.getGreen();
    bool bien = false;
    switch (marca)
    {
        case Marca::blanco:
            bien = cerca (col::blanco, 12);
            break;
        case Marca::amarillo:
            bien = cerca (col::amarillo, 16);
            break;
        case Marca::oscuro:
            bien = c.getRed() < 0x40 && c.getGreen() < 0x40 && c.getBlue() < 0x40;
            break;
        case Marca::tinta:
            bien = cerca (col::tinta, 24);
            break;
        case Marca::sinTinta:
            bien = c.getRed() > 0xC0 && c.getGreen() > 0xB0;
            break;
        case Marca::marcaEncendida:
            bien = gris > 0x68 && gris < 0x98;
            break; // white at 115/255 on the body
        case Marca::marcaApagada:
            bien = gris > 0x28 && gris < 0x50;
            break; // white at 41/255 on the body
    }
    if (bien)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel at " << p.toString() << " is " << c.toDisplayString (true);
}

// A point at radius r and angle a (clockwise from twelve) around a centre.
juce::Point<float> polar (juce::Point<float> centro, float r, float a)
{
    return centro.getPointOnCircumference (r, a);
}

class RenderTest : public ::testing::Test
{
protected:
    Procesador procesador;
    std::unique_ptr<Editor> editor { dynamic_cast<Editor*> (procesador.createEditor()) };

    juce::Image foto() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }
};

// The drive knob's pointer and arc at their radius, its ticks halfway along theirs, every 5 dB.
TEST_F (RenderTest, HeroKnobShowsPointerArcAndTicksWhereItsGeometryPutsThem)
{
    const auto heroe = geometria::medirHeroe (mandoDriveZona.toFloat());
    const auto c = heroe.centro;
    const float radio = heroe.radioArco, radioMarca = (heroe.radioMarcaExterior + heroe.radioMarcaInterior) / 2.0f;
    const float inicio = geometria::anguloInicio, fin = geometria::anguloFin;
    auto marca = [&] (int k) { return polar (c, radioMarca, inicio + (float) k / 6.0f * (fin - inicio)); };

    struct Caso
    {
        float drive;
        juce::Point<float> donde;
        Marca que;
    };
    const Caso casos[] = {
        { 0.0f, polar (c, radio, inicio), Marca::blanco },    // pointer at the start of the travel
        { 0.0f, polar (c, radio, 2.0f * pi), Marca::oscuro }, // no value arc at the minimum
        { 0.0f, polar (c, radio, fin), Marca::oscuro },
        { 0.0f, marca (1), Marca::marcaApagada },
        { 12.0f, polar (c, radio, 1.5f * pi), Marca::amarillo }, // arc up to 12 of 30 dB
        { 12.0f, polar (c, radio, 2.5f * pi), Marca::oscuro },
        { 12.0f, marca (1), Marca::marcaEncendida }, // 5 dB reached
        { 12.0f, marca (3), Marca::marcaApagada },   // 15 dB not
        { 30.0f, polar (c, radio, fin), Marca::blanco },
        { 30.0f, polar (c, radio, inicio), Marca::amarillo },
        { 30.0f, polar (c, radio, 2.0f * pi), Marca::amarillo },
        { 30.0f, marca (3), Marca::marcaEncendida },
        { 30.0f, marca (5), Marca::marcaEncendida },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.drive) + " dB");
        banco::fijar (procesador, id::drive, caso.drive);
        EXPECT_TRUE (muestra (foto(), caso.donde, caso.que));
    }
}

// Small knobs: the arc at its radius, the pointer dot at its distance from the centre.
TEST_F (RenderTest, SmallKnobsFillFromTheirOriginAndPointAtTheirValue)
{
    const auto medidasMezcla = geometria::medirPequeno (mandoMezclaZona.toFloat());
    const auto medidasSalida = geometria::medirPequeno (mandoSalidaZona.toFloat());
    const auto mezcla = medidasMezcla.centro, salida = medidasSalida.centro;
    ASSERT_EQ (medidasMezcla.radioArco, medidasSalida.radioArco);
    const float arco = medidasMezcla.radioArco, punto = medidasMezcla.distanciaPunto;
    const float inicio = geometria::anguloInicio, fin = geometria::anguloFin, arriba = 2.0f * pi;
    const float cero = inicio + (24.0f / 36.0f) * (fin - inicio); // the output knob's zero point

    struct Caso
    {
        const char* id;
        float valor;
        juce::Point<float> donde;
        Marca que;
    };
    const Caso casos[] = {
        { id::mezcla, 100.0f, polar (mezcla, punto, fin), Marca::amarillo },
        { id::mezcla, 100.0f, polar (mezcla, punto, inicio), Marca::oscuro },
        { id::mezcla, 100.0f, polar (mezcla, arco, arriba), Marca::tinta },
        { id::mezcla, 0.0f, polar (mezcla, punto, inicio), Marca::amarillo },
        { id::mezcla, 0.0f, polar (mezcla, arco, arriba), Marca::sinTinta },
        { id::salida, 0.0f, polar (salida, punto, cero), Marca::amarillo },
        { id::salida, 0.0f, polar (salida, arco, arriba), Marca::sinTinta },
        { id::salida, -12.0f, polar (salida, arco, arriba), Marca::tinta }, // from the value up to zero
        { id::salida, 6.0f, polar (salida, arco, arriba), Marca::sinTinta },
        { id::salida, 6.0f, polar (salida, arco, 2.375f * pi), Marca::tinta }, // from zero up to the value
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.id) + " " + juce::String (caso.valor));
        banco::fijar (procesador, caso.id, caso.valor);
        EXPECT_TRUE (muestra (foto(), caso.donde, caso.que));
    }
}

// The switch's light where its geometry puts it, and the pill just inside its left end.
TEST_F (RenderTest, SwitchesLightUpWhenOn)
{
    struct Caso
    {
        const char* id;
        juce::Rectangle<int> zona; // the switch in the window
        bool encendido;
    };
    for (const auto& caso :
         { Caso { id::compensar, botonCompensarZona, true }, Caso { id::compensar, botonCompensarZona, false },
           Caso { id::techo, botonTechoZona, true }, Caso { id::techo, botonTechoZona, false } })
    {
        SCOPED_TRACE (juce::String (caso.id) + (caso.encendido ? " on" : " off"));
        banco::fijar (procesador, caso.id, caso.encendido ? 1.0f : 0.0f);
        const auto imagen = foto();
        const auto esquina = caso.zona.getPosition().toFloat();
        const auto luz = esquina + geometria::centroLuz ((float) caso.zona.getHeight());
        const juce::Point<float> pastilla (esquina.x + 6.0f, luz.y);
        if (caso.encendido)
        {
            EXPECT_TRUE (muestra (imagen, luz, Marca::amarillo));
            EXPECT_TRUE (muestra (imagen, pastilla, Marca::oscuro));
        }
        else
        {
            const auto c = imagen.getPixelAt ((int) luz.x, (int) luz.y);
            EXPECT_TRUE (c.getRed() > 0x90 && c.getRed() < 0xE0) << c.toDisplayString (true); // ink at a quarter
            EXPECT_TRUE (muestra (imagen, pastilla, Marca::sinTinta));
        }
    }
}

juce::Image dibujarInterruptor (EstiloFervox& estilo, bool encendido, bool resaltado, int ancho = 136)
{
    juce::ToggleButton boton ("COMPENSAR");
    boton.setSize (ancho, 40);
    boton.setToggleState (encendido, juce::dontSendNotification);
    juce::Image imagen (juce::Image::ARGB, ancho, 40, true);
    juce::Graphics g (imagen);
    estilo.drawToggleButton (g, boton, resaltado, false);
    return imagen;
}

bool iguales (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (Interruptor, HoverBrightensOnlyTheIdleGlass)
{
    EstiloFervox estilo;
    const auto apagado = dibujarInterruptor (estilo, false, false);
    const auto apagadoEncima = dibujarInterruptor (estilo, false, true);
    EXPECT_GT (apagadoEncima.getPixelAt (70, 6).getAlpha(), apagado.getPixelAt (70, 6).getAlpha());
    EXPECT_TRUE (iguales (dibujarInterruptor (estilo, true, false), dibujarInterruptor (estilo, true, true)));

    // At 44 px there is no room left for the text: it draws nothing beyond the bare switch.
    EXPECT_TRUE (iguales (dibujarInterruptor (estilo, true, false, 44),
                          [&]
                          {
                              juce::ToggleButton sinTexto ("");
                              sinTexto.setSize (44, 40);
                              sinTexto.setToggleState (true, juce::dontSendNotification);
                              juce::Image imagen (juce::Image::ARGB, 44, 40, true);
                              juce::Graphics g (imagen);
                              estilo.drawToggleButton (g, sinTexto, false, false);
                              return imagen;
                          }()));
}

TEST (Estilo, FontsComeFromTheEmbeddedFacesInTwoWeights)
{
    EstiloFervox estilo;
    const auto extra = estilo.fuente (12.0f), media = estilo.fuenteMedia (12.0f);
    EXPECT_FLOAT_EQ (extra.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (media.getHeight(), 12.0f);
#if JUCE_WINDOWS
    // GDI names each face with its style after the family's name.
    EXPECT_EQ (extra.getTypefacePtr()->getName(), "Plus Jakarta Sans ExtraBold");
    EXPECT_EQ (media.getTypefacePtr()->getName(), "Plus Jakarta Sans Bold");
#else
    EXPECT_EQ (extra.getTypefacePtr()->getName(), "Plus Jakarta Sans");
    EXPECT_EQ (media.getTypefacePtr()->getName(), "Plus Jakarta Sans");
#endif
    EXPECT_GT (fervox::compat::anchoTexto (extra, "COMPENSAR"), fervox::compat::anchoTexto (media, "COMPENSAR"));

    EXPECT_EQ (estilo.findColour (juce::TooltipWindow::backgroundColourId), col::oscuro);
    EXPECT_EQ (estilo.findColour (juce::TooltipWindow::textColourId), col::blanco);
    EXPECT_EQ (estilo.findColour (juce::TooltipWindow::outlineColourId), col::oscuro2);
    EXPECT_EQ (estilo.findColour (juce::Label::textColourId), col::tinta);
}

// The help text is drawn on a dark rounded box in the embedded bold face at the body
// size: its box and its ink are as wide as that face makes the text, not as wide as
// the framework's default bold face would.
TEST (Estilo, TooltipsDrawTheEmbeddedFaceInThePalettesColours)
{
    EstiloFervox estilo;
    const juce::String texto = fervox::texto ("Corte final: la salida nunca pasa de 0 dBFS.");
    const float propio = fervox::compat::anchoTexto (estilo.fuenteMedia (EstiloFervox::alturaCuerpo), texto);
    const float porDefecto = fervox::compat::anchoTexto (juce::Font (13.0f, juce::Font::bold), texto);
    ASSERT_GT (std::abs (propio - porDefecto), 20.0f); // the two faces are told apart

    const auto pantalla = fervox::lienzo.toNearestInt();
    const auto caja = estilo.getTooltipBounds (texto, { 100, 100 }, pantalla);
    EXPECT_NEAR ((float) caja.getWidth(), propio + 14.0f, 2.0f);
    EXPECT_EQ (caja.getTopLeft(), juce::Point<int> (124, 106)); // right of and below the pointer
    EXPECT_EQ (estilo.getTooltipBounds (texto, { 880, 470 }, pantalla).getBottomRight().y, 464);

    juce::Image imagen (juce::Image::ARGB, caja.getWidth(), caja.getHeight(), true);
    {
        juce::Graphics g (imagen);
        estilo.drawTooltip (g, texto, caja.getWidth(), caja.getHeight());
    }
    EXPECT_EQ (imagen.getPixelAt (3, caja.getHeight() / 2), col::oscuro); // the box, left of the text
    EXPECT_EQ (imagen.getPixelAt (0, 0).getAlpha(), 0);                   // a rounded corner

    // The ink: pixels clearly lighter than the box, the brightest of them the palette's white.
    int izquierda = caja.getWidth(), derecha = -1, brillo = 0;
    for (int y = 0; y < caja.getHeight(); ++y)
    {
        for (int x = 2; x < caja.getWidth() - 2; ++x)
        {
            const auto c = imagen.getPixelAt (x, y);
            if (c.getGreen() > 0x60)
            {
                izquierda = std::min (izquierda, x);
                derecha = std::max (derecha, x);
            }
            brillo = std::max (brillo, (int) c.getGreen());
        }
    }
    EXPECT_NEAR ((float) (derecha + 1 - izquierda), propio, 3.0f);
    EXPECT_NEAR ((float) (izquierda + derecha + 1) / 2.0f, (float) caja.getWidth() / 2.0f, 1.5f);
    EXPECT_EQ (brillo, col::blanco.getGreen());
}

// A slider whose ID only begins with "heroe" is a small knob: the match is exact.
TEST (Estilo, OnlyTheExactHeroIdGetsTheLargeKnob)
{
    EstiloFervox estilo;
    auto dibujar = [&] (const juce::String& idComponente)
    {
        juce::Slider s;
        s.setRange (0.0, 30.0);
        s.setComponentID (idComponente);
        juce::Image imagen (juce::Image::ARGB, 264, 264, true);
        juce::Graphics g (imagen);
        estilo.drawRotarySlider (g, 0, 0, 264, 264, 0.0f, geometria::anguloInicio, geometria::anguloFin, s);
        return imagen;
    };
    // The hero's dark body fills out to R = 131; the small one's circle is far smaller.
    const juce::Point<int> bordeCuerpo (132, 8);
    EXPECT_EQ (dibujar ("heroe").getPixelAt (bordeCuerpo.x, bordeCuerpo.y).getAlpha(), 255);
    EXPECT_LT (dibujar ("heroe1").getPixelAt (bordeCuerpo.x, bordeCuerpo.y).getAlpha(), 255);
    EXPECT_LT (dibujar ("").getPixelAt (bordeCuerpo.x, bordeCuerpo.y).getAlpha(), 255);
}

TEST (Primitivas, GlowSurroundsOnlyTheCoreWhenAsked)
{
    auto dibujar = [] (float brillo, juce::Colour color)
    {
        juce::Image imagen (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (imagen);
        juce::Path linea;
        linea.startNewSubPath (10.0f, 20.0f);
        linea.lineTo (50.0f, 20.0f);
        fervox::trazoBrillante (g, linea, 2.4f, color, brillo);
        return imagen;
    };
    // Thickness 2.4: the core ends 1.2 px from the line, the widest glow pass 4.44 px from it.
    const auto sinBrillo = dibujar (0.0f, col::amarillo);
    const auto conBrillo = dibujar (1.0f, col::amarillo);
    EXPECT_EQ (sinBrillo.getPixelAt (30, 20).getAlpha(), 255);
    EXPECT_EQ (sinBrillo.getPixelAt (30, 23).getAlpha(), 0);
    EXPECT_GT (conBrillo.getPixelAt (30, 23).getAlpha(), 0);

    // A translucent colour keeps its own alpha only on the core pass.
    const auto translucido = dibujar (1.0f, col::amarillo.withAlpha (0.5f));
    EXPECT_NEAR (translucido.getPixelAt (30, 23).getAlpha(), conBrillo.getPixelAt (30, 23).getAlpha(), 1);
    EXPECT_LT (translucido.getPixelAt (30, 20).getAlpha(), 200);
}

TEST (Primitivas, GlassWithoutIntensityKeepsOnlyItsRim)
{
    juce::Image imagen (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (imagen);
        fervox::vidrio (g, { 10.0f, 10.0f, 80.0f, 40.0f }, 8.0f, 0.0f, true);
        fervox::oscuroSolido (g, { 2.0f, 2.0f, 0.5f, 0.5f }, 4.0f); // smaller than its rim: still draws
    }
    EXPECT_EQ (imagen.getPixelAt (50, 30).getAlpha(), 0);    // no fill
    EXPECT_EQ (imagen.getPixelAt (50, 55).getAlpha(), 0);    // no shadow
    EXPECT_GT (imagen.getPixelAt (50, 10).getAlpha(), 0x80); // the top rim
}
// The own drop shadows draw exactly what the framework's draw, pixel for pixel: paths
// of several shapes and radii, at two display scales, clipped and not, and an image.
TEST (Primitivas, ShadowsMatchTheFrameworksToThePixel)
{
    struct Caso
    {
        juce::Path trazado;
        juce::DropShadow sombra;
        float escala;
        juce::Rectangle<int> recorte;
    };
    juce::Path elipse, tarjeta, estrella;
    elipse.addEllipse (40.0f, 30.0f, 120.0f, 120.0f);
    tarjeta.addRoundedRectangle (20.0f, 20.0f, 150.0f, 90.0f, 28.0f);
    estrella.addStar ({ 100.0f, 90.0f }, 5, 20.0f, 60.0f, 0.3f);
    const Caso casos[] = {
        { elipse, { juce::Colours::black.withAlpha (0.4f), 44, { 0, 18 } }, 1.0f, { 0, 0, 200, 200 } },
        { tarjeta, { juce::Colours::black.withAlpha (0.12f), 26, { 0, 10 } }, 2.0f, { 0, 0, 200, 200 } },
        { estrella, { juce::Colour (0x80203040), 12, { 3, -5 } }, 1.25f, { 30, 40, 90, 70 } },
        { elipse, { juce::Colours::black, 1, { 0, 0 } }, 1.0f, { 0, 0, 200, 200 } },
    };

    auto pintar = [] (float escala, juce::Rectangle<int> recorte, auto dibujo)
    {
        juce::Image imagen (juce::Image::ARGB, juce::roundToInt (200 * escala), juce::roundToInt (200 * escala), true);
        juce::Graphics g (imagen);
        g.addTransform (juce::AffineTransform::scale (escala));
        g.reduceClipRegion (recorte);
        dibujo (g);
        return imagen;
    };
    auto iguales = [] (const juce::Image& a, const juce::Image& b)
    {
        int distintos = 0, tinta = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                distintos += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
                tinta += a.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
            }
        EXPECT_GT (tinta, 100);
        return distintos;
    };

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.sombra.radius);
        const auto propia =
            pintar (c.escala, c.recorte, [&] (juce::Graphics& g) { fervox::sombraDeTrazado (g, c.sombra, c.trazado); });
        const auto marco =
            pintar (c.escala, c.recorte, [&] (juce::Graphics& g) { c.sombra.drawForPath (g, c.trazado); });
        EXPECT_EQ (iguales (propia, marco), 0);

        // Kept masks: made on the first shadow, reused on the second, the same pixels both times.
        fervox::MascarasGuardadas guardadas;
        for (int vez = 0; vez < 2; ++vez)
        {
            const auto guardada =
                pintar (c.escala, c.recorte,
                        [&] (juce::Graphics& g) { fervox::sombraDeTrazado (g, c.sombra, c.trazado, &guardadas); });
            EXPECT_EQ (iguales (guardada, marco), 0);
            EXPECT_EQ (guardadas.size(), 1u);
        }
    }

    juce::Image figura (juce::Image::ARGB, 120, 60, true);
    {
        juce::Graphics g (figura);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillEllipse (10.0f, 5.0f, 100.0f, 50.0f);
    }
    const juce::DropShadow sombra (juce::Colours::black.withAlpha (0.3f), 34, { 0, 10 });
    const auto propia =
        pintar (2.0f, { 0, 0, 200, 200 }, [&] (juce::Graphics& g) { fervox::sombraDeImagen (g, sombra, figura); });
    const auto marco = pintar (2.0f, { 0, 0, 200, 200 }, [&] (juce::Graphics& g) { sombra.drawForImage (g, figura); });
    EXPECT_EQ (iguales (propia, marco), 0);
}

} // namespace
