// The window as a host and a user meet it: layout, bindings, gestures, clicks,
// meters and repaint cadence, on a real Editor over a real Procesador.

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/Ayudas.h"
#include "editor/GeometriaMandos.h"
#include "editor/Vocabulario.h"
#include "editor/Zoom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#if JUCE_LINUX
#include <sys/stat.h>
#endif

namespace
{
namespace id = fervox::idParam;
namespace geometria = fervox::geometria;
using namespace fervox; // the control zones of Vocabulario.h

// Gives each window test a fresh processor with its editor already open, without a host. The order
// of the members matters both ways: procesador is built before the initialiser of editor calls
// abrir(), and it is destroyed after the editor.
class VentanaTest : public ::testing::Test
{
protected:
    Procesador procesador;
    std::unique_ptr<Editor> editor { abrir() };

    // Returns null if the processor makes some other type of editor, which the first test asserts
    // against. The caller owns the result, and both callers hand it straight to the unique_ptr.
    Editor* abrir() { return dynamic_cast<Editor*> (procesador.createEditor()); }
    juce::AudioProcessorParameter& parametro (const char* nombre)
    {
        return *procesador.parametros.getParameter (nombre);
    }
    float valor (const char* nombre) { return banco::leer (procesador, nombre); }
};

TEST_F (VentanaTest, TheProcessorOpensTheWindowAtFullSizeWithItsChildrenInPlace)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds(), lienzo.toNearestInt());
    EXPECT_TRUE (editor->isOpaque());

    struct Hijo
    {
        juce::Component* componente;
        juce::Rectangle<int> limites;
    };
    const Hijo esperados[] = {
        // The embedded 847 x 288 logo at a height of 72 is 211.75 wide, rounded up at its right edge.
        { &SondaEditor::enlace (*editor), { 30, 16, 212, 72 } },
        { &SondaEditor::drive (*editor).slider, mandoDriveZona },
        { &SondaEditor::caracter (*editor).slider, mandoCaracterZona },
        { &SondaEditor::mezcla (*editor).slider, mandoMezclaZona },
        { &SondaEditor::salida (*editor).slider, mandoSalidaZona },
        { &SondaEditor::compensar (*editor), botonCompensarZona },
        { &SondaEditor::techo (*editor), botonTechoZona },
        { &editor->selectorDePresets(), selectorPresetsZona },
        { &editor->selectorDeAB(), selectorABZona },
    };

    // All on the canvas, which takes no clicks of its own: back to front, then the
    // field for typed values, the presets' message and the tooltip window, hidden
    // until used.
    auto& canvas = SondaEditor::lienzoZoom (*editor);
    ASSERT_EQ (editor->getNumChildComponents(), 1);
    EXPECT_EQ (editor->getChildComponent (0), &canvas);
    EXPECT_EQ (canvas.getBounds(), lienzo.toNearestInt());
    bool propios = true, deHijos = true;
    canvas.getInterceptsMouseClicks (propios, deHijos);
    EXPECT_FALSE (propios);
    EXPECT_TRUE (deHijos);
    ASSERT_EQ (canvas.getNumChildComponents(), 16);
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (canvas.getChildComponent (i), esperados[i].componente);
        EXPECT_EQ (esperados[i].componente->getBounds(), esperados[i].limites);
        EXPECT_TRUE (esperados[i].componente->isVisible());
    }
    // The character names' components lie on their cells and leave the clicks to the editor.
    for (int i = 0; i < numCaracteres; ++i)
    {
        auto& boton = SondaEditor::botonesCaracter (*editor)[(size_t) i];
        EXPECT_EQ (canvas.getChildComponent (9 + i), &boton);
        EXPECT_EQ (boton.getBounds(), Editor::celdaCaracter (i).toNearestInt());
        bool propiosB = true, deHijosB = true;
        boton.getInterceptsMouseClicks (propiosB, deHijosB);
        EXPECT_FALSE (propiosB);
    }
    EXPECT_EQ (canvas.getChildComponent (13), &SondaEditor::campo (*editor));
    EXPECT_FALSE (SondaEditor::campo (*editor).isVisible());
    EXPECT_EQ (canvas.getChildComponent (14), &editor->avisoDePresets());
    EXPECT_FALSE (editor->avisoDePresets().isVisible());
    auto* ayuda = dynamic_cast<juce::TooltipWindow*> (canvas.getChildComponent (15));
    ASSERT_NE (ayuda, nullptr);
    EXPECT_FALSE (ayuda->isVisible());
}

TEST_F (VentanaTest, TheHostResizesTheWindowWithItsShapeKeptAndTheCanvasFillsIt)
{
    const banco::AjustesLimpios ajustes;
    // What a host is offered, and the sizes it may give, as the framework's wrappers ask.
    EXPECT_TRUE (editor->isResizable());
    auto* limites = editor->getConstrainer();
    ASSERT_NE (limites, nullptr);
    EXPECT_EQ (juce::Rectangle<int> (limites->getMinimumWidth(), limites->getMinimumHeight()),
               juce::Rectangle<int> (675, 360));
    EXPECT_EQ (juce::Rectangle<int> (limites->getMaximumWidth(), limites->getMaximumHeight()),
               juce::Rectangle<int> (1800, 960));
    EXPECT_DOUBLE_EQ (limites->getFixedAspectRatio(), 900.0 / 480.0);

    // Any size given is filled by the canvas, whose children keep their canvas bounds.
    struct Caso
    {
        int ancho, alto;
    };
    for (auto c : { Caso { 1350, 720 }, Caso { 675, 360 }, Caso { 1000, 533 }, Caso { 1800, 960 } })
    {
        SCOPED_TRACE (juce::String (c.ancho) + " x " + juce::String (c.alto));
        editor->setSize (c.ancho, c.alto);
        const auto cubierto = lienzo.transformedBy (SondaEditor::lienzoZoom (*editor).getTransform());
        EXPECT_NEAR (cubierto.getWidth(), (float) c.ancho, 1e-3f);
        EXPECT_NEAR (cubierto.getHeight(), (float) c.alto, 1e-3f);
        EXPECT_FLOAT_EQ (editor->zoom(), (float) c.ancho / 900.0f);
        EXPECT_EQ (SondaEditor::drive (*editor).slider.getBounds(), mandoDriveZona);
    }
}

// The zoom a user gives, from the menu or by the host's resizing, is the next window's;
// sizes set by code (a picture's, a test's) are not remembered.
TEST_F (VentanaTest, TheNextWindowOpensAtTheZoomLastChosen)
{
    const banco::AjustesLimpios ajustes;
    auto reabrir = [this]
    {
        editor.reset(); // closed before the next opens
        editor.reset (abrir());
        return editor->getBounds().getWidth();
    };
    EXPECT_EQ (reabrir(), 900); // nothing chosen yet

    struct Caso
    {
        const char* como;
        std::function<void (Editor&)> hacer;
        int anchoSiguiente;
    };
    const Caso casos[] = {
        { "menu 150 %", [] (Editor& e) { e.elegirZoom (150); }, 1350 },
        { "menu dismissed", [] (Editor& e) { e.elegirZoom (0); }, 1350 },
        { "not an item", [] (Editor& e) { e.elegirZoom (137); }, 1350 },
        { "host resize", [] (Editor& e) { e.setSize (1125, 600); }, 1125 },
        { "set by code", [] (Editor& e) { e.ponerZoom (2.0f); }, 1125 },
        { "menu 75 %", [] (Editor& e) { e.elegirZoom (75); }, 675 },
        { "host past the end",
          [] (Editor& e) {
              e.setBoundsConstrained ({ 0, 0, 5000, 3000 });
          },
          1800 },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.como);
        caso.hacer (*editor);
        EXPECT_EQ (reabrir(), caso.anchoSiguiente);
    }

    // The menu marks the zoom in force and offers the five sizes.
    editor->elegirZoom (125);
    const auto menu = editor->menuZoom();
    std::vector<int> ids, marcados;
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
    {
        if (i.getItem().itemID != 0)
            ids.push_back (i.getItem().itemID);
        if (i.getItem().isTicked)
            marcados.push_back (i.getItem().itemID);
    }
    EXPECT_EQ (ids, (std::vector<int> { 75, 100, 125, 150, 200 }));
    EXPECT_EQ (marcados, (std::vector<int> { 125 }));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (1125, 600));
}

// The settings file is outside input: only a zoom it states plainly, within the ends, counts.
TEST (PreferenciasTest, OnlyAPlainZoomWithinTheEndsIsRead)
{
    struct Caso
    {
        const char* contenido;
        float zoom; // 0: none read
    };
    const Caso casos[] = {
        { "zoom=150\n", 1.5f },
        { "zoom=75.00", 0.75f },
        { "  zoom=200  \r\n", 2.0f },
        { "otra=3\nzoom=125\n", 1.25f },
        { "zoom=137.5", 1.375f },
        { "", 0.0f },
        { "zoom=", 0.0f },
        { "zoom=abc", 0.0f },
        { "zoom=1e2", 0.0f },
        { "zoom=-100", 0.0f },
        { "zoom=74.9", 0.0f },
        { "zoom=200.01", 0.0f },
        { "zoom=nan", 0.0f },
        { "zoom=inf", 0.0f },
        { "zoom=150.0.0", 0.0f },
        { "zoom=150 %", 0.0f },
        { "zoom=99999999999999999999", 0.0f },
        { "ZOOM=150", 0.0f },
        { "\xff\xfezoom=150", 0.0f },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.contenido);
        const auto z = fervox::preferencias::leerZoom (juce::String::fromUTF8 (caso.contenido));
        EXPECT_EQ (z.value_or (0.0f), caso.zoom);
    }
}

TEST (PreferenciasTest, AFileThatIsNoPlainSmallFileIsNotRead)
{
    const banco::AjustesLimpios ajustes;
    const auto archivo = fervox::preferencias::archivo();
    ASSERT_TRUE (fervox::preferencias::guardarZoom (1.5f));
    EXPECT_EQ (fervox::preferencias::zoomGuardado().value_or (0.0f), 1.5f);

    // Too large to be ours, though it starts well.
    archivo.replaceWithText ("zoom=150\n" + juce::String::repeatedString ("#", 5000));
    EXPECT_FALSE (fervox::preferencias::zoomGuardado().has_value());

    // An empty folder in its place: not read, and replaced by the next zoom written.
    archivo.deleteFile();
    ASSERT_TRUE (archivo.createDirectory());
    EXPECT_FALSE (fervox::preferencias::zoomGuardado().has_value());
    EXPECT_TRUE (fervox::preferencias::guardarZoom (1.25f));
    EXPECT_EQ (fervox::preferencias::zoomGuardado().value_or (0.0f), 1.25f);
    archivo.deleteRecursively();

#if JUCE_LINUX
    // A pipe with no writer would hold the window's opening up forever.
    ASSERT_EQ (mkfifo (archivo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (fervox::preferencias::zoomGuardado().has_value());
    archivo.deleteFile();
#endif
}

TEST_F (VentanaTest, KnobsAreTurnedWithoutTextBoxesAndOnlyDriveIsTheHero)
{
    Editor::Mando* mandos[] = { &SondaEditor::drive (*editor), &SondaEditor::caracter (*editor),
                                &SondaEditor::mezcla (*editor), &SondaEditor::salida (*editor) };
    for (auto* m : mandos)
    {
        const auto& s = m->slider;
        EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FLOAT_EQ (s.getRotaryParameters().startAngleRadians, geometria::anguloInicio);
        EXPECT_FLOAT_EQ (s.getRotaryParameters().endAngleRadians, geometria::anguloFin);
        EXPECT_TRUE (s.getRotaryParameters().stopAtEnd);
        EXPECT_EQ (s.getComponentID(), m == mandos[0] ? "heroe" : "");
    }
}

TEST_F (VentanaTest, ControlsCarryTheirSpanishHelpAndTheLinkItsHost)
{
    // The knobs: what the table says of the parameter, then how the window plays it.
    const auto comoMando = " " + fervox::texto (fervox::ayudas::comoMando);
    auto tip = [] (juce::SettableTooltipClient& c) { return c.getTooltip(); };
    EXPECT_EQ (tip (SondaEditor::drive (*editor).slider),
               fervox::texto ("Cuánto empujas el sonido contra la saturación.") + comoMando);
    EXPECT_EQ (tip (SondaEditor::caracter (*editor).slider),
               fervox::texto ("De Suave (redondo) a Clip (corte seco y agresivo).") + comoMando);
    EXPECT_EQ (tip (SondaEditor::mezcla (*editor).slider),
               fervox::texto ("Saturación en paralelo. Al 100 % solo suena lo saturado.") + comoMando);
    EXPECT_EQ (tip (SondaEditor::salida (*editor).slider),
               fervox::texto ("Volumen final, después de la mezcla y antes del techo.") + comoMando);
    EXPECT_EQ (
        tip (SondaEditor::compensar (*editor)),
        fervox::texto ("Iguala el volumen para comparar de verdad: que no te engañe el «más fuerte suena mejor»."));
    EXPECT_EQ (tip (SondaEditor::techo (*editor)), fervox::texto ("Corte final: la salida nunca pasa de 0 dBFS."));
    EXPECT_EQ (tip (SondaEditor::enlace (*editor)), FERVOX_WEB_HOST);
}

// Every control and screen has its help, and the tip shows beside it, clear of the
// value it changes, inside the window, at every zoom.
TEST_F (VentanaTest, EveryControlHasAHelpTextShownClearOfItsValue)
{
    const banco::AjustesLimpios ajustes;
    struct Caso
    {
        const char* que;
        juce::Point<float> punto;     // where the pointer rests, on the canvas
        juce::Rectangle<float> libre; // what the tip must leave in view
    };
    std::vector<Caso> casos;
    for (auto* m : { &SondaEditor::drive (*editor), &SondaEditor::caracter (*editor), &SondaEditor::mezcla (*editor),
                     &SondaEditor::salida (*editor) })
    {
        casos.push_back ({ m->fila->id, m->slider.getBounds().toFloat().getCentre(), editor->zonaLectura (*m) });
        casos.push_back ({ m->fila->id, editor->zonaLectura (*m).getCentre(), editor->zonaLectura (*m) });
    }
    casos.push_back ({ "compensar", botonCompensarZona.toFloat().getCentre(), botonCompensarZona.toFloat() });
    casos.push_back ({ "techo", botonTechoZona.toFloat().getCentre(), botonTechoZona.toFloat() });
    for (int i = 0; i < numCaracteres; ++i)
        casos.push_back ({ caracteres[i].ascii, Editor::celdaCaracter (i).getCentre(), Editor::celdaCaracter (i) });
    casos.push_back ({ "medidores", pantallaMedidor.getCentre(), pantallaMedidor });
    casos.push_back ({ "compensacion", { 780.0f, 361.0f }, pantallaMedidor });
    casos.push_back ({ "curva", pantallaCurva.getCentre(), pantallaCurva });
    casos.push_back ({ "insignia", insigniaZona.getCentre(), insigniaZona });

    // The help a host's pointer finds there: a control's own, or the window's for its painted parts.
    auto ayudaEn = [this] (juce::Point<float> p)
    {
        auto& canvas = SondaEditor::lienzoZoom (*editor);
        if (auto* c = dynamic_cast<juce::TooltipClient*> (canvas.getComponentAt (p.toInt())))
            if (c->getTooltip().isNotEmpty())
                return c->getTooltip();
        return editor->ayudaEn (p);
    };
    auto& ayuda = SondaEditor::ayuda (*editor);
    for (int porcentaje : fervox::zoom::porcentajes)
    {
        editor->ponerZoom ((float) porcentaje / 100.0f);
        for (const auto& caso : casos)
        {
            SCOPED_TRACE (juce::String (caso.que) + " at " + juce::String (porcentaje) + " %");
            const auto texto = ayudaEn (caso.punto);
            EXPECT_GT (texto.length(), 20);
            EXPECT_FALSE (texto.containsIgnoreCase ("TODO"));
            ayuda.displayTip (SondaEditor::lienzoZoom (*editor).localPointToGlobal (caso.punto.toInt()), texto);
            const auto caja = ayuda.getBounds().toFloat();
            EXPECT_TRUE (lienzo.contains (caja)) << caja.toString();
            EXPECT_FALSE (caja.intersects (caso.libre)) << caja.toString() << " over " << caso.libre.toString();
            ayuda.hideTip();
        }
    }
}

TEST_F (VentanaTest, AReopenedWindowShowsTheCurrentParameterValues)
{
    struct Ajuste
    {
        float drive, caracter, mezcla, salida;
        bool compensar, techo;
    };
    // The two rows give every control different values and flip both switches, so a window stuck
    // on one state, defaults included, fails at least one row.
    for (const Ajuste a :
         { Ajuste { 20.5f, 30.0f, 40.0f, -6.5f, false, true }, Ajuste { 3.2f, 90.0f, 7.0f, 11.9f, true, false } })
    {
        // The window is closed before the parameters change, so live updates can't carry the
        // values over: the new window has to read them while it opens.
        editor.reset();
        banco::fijar (procesador, id::drive, a.drive);
        banco::fijar (procesador, id::caracter, a.caracter);
        banco::fijar (procesador, id::mezcla, a.mezcla);
        banco::fijar (procesador, id::salida, a.salida);
        banco::fijar (procesador, id::compensar, a.compensar ? 1.0f : 0.0f);
        banco::fijar (procesador, id::techo, a.techo ? 1.0f : 0.0f);
        editor.reset (abrir());

        EXPECT_NEAR (SondaEditor::drive (*editor).slider.getValue(), a.drive, 1e-4);
        EXPECT_NEAR (SondaEditor::caracter (*editor).slider.getValue(), a.caracter, 1e-4);
        EXPECT_NEAR (SondaEditor::mezcla (*editor).slider.getValue(), a.mezcla, 1e-4);
        EXPECT_NEAR (SondaEditor::salida (*editor).slider.getValue(), a.salida, 1e-4);
        EXPECT_EQ (SondaEditor::compensar (*editor).getToggleState(), a.compensar);
        EXPECT_EQ (SondaEditor::techo (*editor).getToggleState(), a.techo);
    }
}

TEST_F (VentanaTest, SwitchesAndHostChangesFollowEachOther)
{
    auto& techo = SondaEditor::techo (*editor);
    ASSERT_TRUE (techo.getToggleState());
    techo.triggerClick(); // a click toggles asynchronously, as a user's does
    // The click is delivered only while the message loop runs, so the loop is pumped for 50 ms
    // before the parameter is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (valor (id::techo), 0.0f);

    banco::fijar (procesador, id::caracter, 80.0f); // host automation
    EXPECT_NEAR (SondaEditor::caracter (*editor).slider.getValue(), 80.0, 1e-4);
}

// Resetting a knob to its default reaches the host as exactly one gesture and redraws the window.
TEST_F (VentanaTest, DoubleClickAndAltClickResetAKnobAsOneGesture)
{
    struct Caso
    {
        Editor::Mando& mando;
        const char* id;
        float otro, defecto;
    };
    const Caso casos[] = {
        { SondaEditor::drive (*editor), id::drive, 27.3f, 12.0f },
        { SondaEditor::caracter (*editor), id::caracter, 5.0f, 55.0f },
        { SondaEditor::mezcla (*editor), id::mezcla, 33.0f, 100.0f },
        { SondaEditor::salida (*editor), id::salida, -17.5f, 0.0f },
    };

    auto* repintados = new banco::Repintados();
    editor->setCachedComponentImage (repintados); // the editor owns it
    // JUCE drops repaint requests from a hidden component, so without this the recorder would
    // count nothing.
    editor->setVisible (true);

    for (const auto& caso : casos)
    {
        for (const bool conAlt : { false, true })
        {
            SCOPED_TRACE (juce::String (caso.id) + (conAlt ? " alt-click" : " double-click"));
            // Order matters: the starting value is set before the host's listener exists, and the
            // repaints recorded up to then are forgotten, so what is seen afterwards comes from
            // the click alone.
            banco::fijar (procesador, caso.id, caso.otro);
            banco::VistaHost host (parametro (caso.id));
            repintados->olvidar();

            auto& slider = static_cast<juce::Component&> (caso.mando.slider);
            const juce::Point<float> centro ((float) slider.getWidth() / 2.0f, (float) slider.getHeight() / 2.0f);
            // Neither path sends a mouseUp, so the one handler called has to open the gesture,
            // write the value and close it, or "fin" would be absent below.
            if (conAlt)
                slider.mouseDown (banco::raton (slider, centro, centro, false, juce::ModifierKeys::altModifier));
            else
                slider.mouseDoubleClick (banco::raton (slider, centro, centro, false, {}, 2));

            EXPECT_EQ (host.sucesos, (std::vector<std::string> { "inicio", "valor", "fin" }));
            EXPECT_NEAR (valor (caso.id), caso.defecto, 1e-4);
            EXPECT_GE (repintados->completos, 1);
        }
    }
}

// A release on a character name writes that character as one gesture; a release anywhere else writes nothing.
TEST_F (VentanaTest, CharacterCellsHitInsideTheirEdgesOnly)
{
    struct Caso
    {
        juce::Point<float> pulsado, suelto;
        float esperado; // < 0: nothing is written
    };
    const juce::Point<float> fondo (450.0f, 450.0f);
    // Cells are 50 wide, 56 apart, and contain their left and top edges but not their right and
    // bottom ones. "Suave" covers x from 56 up to but not including 106, the gap runs to 112, and
    // the last cell starts at 56 + 3 * 56 = 224 and ends before 274.
    const Caso casos[] = {
        { { 56.0f, 240.0f }, { 56.0f, 240.0f }, 12.0f },   // top-left corner of "Suave"
        { { 106.0f, 250.0f }, { 106.0f, 250.0f }, -1.0f }, // its right edge
        { { 110.0f, 250.0f }, { 110.0f, 250.0f }, -1.0f }, // the gap
        { { 112.0f, 255.0f }, { 112.0f, 255.0f }, 43.0f }, // "Cálido"
        { { 55.9f, 250.0f }, { 55.9f, 250.0f }, -1.0f },   // left of the row
        { { 80.0f, 239.9f }, { 80.0f, 239.9f }, -1.0f },   // above it
        { { 224.0f, 269.5f }, { 224.0f, 269.5f }, 94.0f }, // bottom of "Clip"
        { { 224.0f, 270.0f }, { 224.0f, 270.0f }, -1.0f }, // its bottom edge
        { { 273.9f, 250.0f }, { 273.9f, 250.0f }, 94.0f }, // right end of the row
        { { 274.0f, 250.0f }, { 274.0f, 250.0f }, -1.0f },
        { fondo, { 190.0f, 255.0f }, 75.0f }, // pressed on the background, released on "Duro"
        { { 190.0f, 255.0f }, fondo, -1.0f }, // pressed on "Duro", released on the background
    };

    auto& ventana = static_cast<juce::Component&> (*editor);
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.suelto.toString());
        // 55 is none of the four cell values, so a write from any cell shows up. It is set before
        // VistaHost starts listening, which keeps this change out of sucesos.
        banco::fijar (procesador, id::caracter, 55.0f);
        banco::VistaHost host (parametro (id::caracter));

        // Only the release is sent; the press travels inside the event as its mouse-down position,
        // with the drag flag on when the two points differ. The last two rows show that the
        // release point decides.
        ventana.mouseUp (banco::raton (ventana, caso.suelto, caso.pulsado, caso.pulsado != caso.suelto));

        if (caso.esperado < 0.0f)
        {
            EXPECT_TRUE (host.sucesos.empty());
            EXPECT_EQ (valor (id::caracter), 55.0f);
        }
        else
        {
            EXPECT_EQ (host.sucesos, (std::vector<std::string> { "inicio", "valor", "fin" }));
            EXPECT_EQ (valor (id::caracter), caso.esperado);
            EXPECT_EQ (SondaEditor::caracter (*editor).slider.getValue(), caso.esperado);
        }
    }
}

TEST (CeldasCaracter, FourCellsSpanTheCurveScreen)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (Editor::celdaCaracter (i), juce::Rectangle<float> (56.0f + 56.0f * (float) i, 240.0f, 50.0f, 30.0f));
    // 224 + 50 = 274 has to be the right edge of the curve screen too, so moving either one alone
    // fails here.
    EXPECT_EQ (Editor::celdaCaracter (3).getRight(), fervox::pantallaCurva.getRight());
}

// One timer tick from a given bar position, for each meter, with the other meter silent.
struct Balistica
{
    // nivel is a linear gain, as the processor holds it; desde and hacia are bar positions on a
    // scale of 0 to 1, before and after the tick.
    float nivel, desde, hacia;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in Balistica's
// namespace; without it a failing row would be printed as raw bytes.
void PrintTo (const Balistica& b, std::ostream* os)
{
    *os << "level " << b.nivel << " from " << b.desde;
}

class MedidorTest : public VentanaTest, public ::testing::WithParamInterface<Balistica>
{
};

TEST_P (MedidorTest, OneTickMovesEachBarTowardsItsLevel)
{
    const auto b = GetParam();
    const struct
    {
        std::atomic<float>& nivel;
        std::atomic<float>& otro;
        float& medidor;
        float& medidorOtro;
    } lados[] = {
        { procesador.nivelEntrada, procesador.nivelSalida, SondaEditor::medidorEntrada (*editor),
          SondaEditor::medidorSalida (*editor) },
        { procesador.nivelSalida, procesador.nivelEntrada, SondaEditor::medidorSalida (*editor),
          SondaEditor::medidorEntrada (*editor) },
    };
    for (const auto& lado : lados)
    {
        // All four are set afresh because both rounds share one window; the first round's level
        // and bar would otherwise carry into the second.
        lado.nivel = b.nivel;
        lado.otro = 0.0f;
        lado.medidor = b.desde;
        lado.medidorOtro = 0.0f;
        SondaEditor::tick (*editor);
        EXPECT_NEAR (lado.medidor, b.hacia, 1e-5);
        EXPECT_EQ (lado.medidorOtro, 0.0f);
    }
    // The output side ran last, so its peak is b.nivel and the input's is silence. Peaks are
    // expected back unlimited, 4 and -0.5 included; only the bar's target is limited.
    EXPECT_EQ (SondaEditor::picoSalida (*editor), b.nivel); // as read on the last tick
    EXPECT_EQ (SondaEditor::picoEntrada (*editor), 0.0f);
}

const float menos24Db = juce::Decibels::decibelsToGain (-24.0f);
const float menos6Db = juce::Decibels::decibelsToGain (-6.0f);
// The positions follow from a scale linear in decibels, target = (dB + 48) / 48 limited to 0 to 1,
// and from a step of 60 % of the distance when rising and 10 % when falling. At -6 dB the target
// is 42 / 48 = 0.875, so a bar at 0 goes to 0.6 * 0.875 = 0.525. At -24 dB the target is 0.5, so a
// bar at 1 goes to 1 - 0.1 * 0.5 = 0.95.
INSTANTIATE_TEST_SUITE_P (Ticks, MedidorTest,
                          ::testing::Values (Balistica { 1.0f, 0.0f, 0.6f },       // fast rise ...
                                             Balistica { 1.0f, 0.6f, 0.84f },      //
                                             Balistica { 1.0f, 0.84f, 0.936f },    //
                                             Balistica { 4.0f, 0.0f, 0.6f },       // above full scale
                                             Balistica { 0.0f, 1.0f, 0.9f },       // ... slow fall
                                             Balistica { 0.0f, 0.9f, 0.81f },      //
                                             Balistica { menos24Db, 0.5f, 0.5f },  // -24 dB holds mid-scale
                                             Balistica { menos24Db, 1.0f, 0.95f }, //
                                             Balistica { menos6Db, 0.0f, 0.525f }, // -6 dB: 7/8 of the scale
                                             Balistica { 0.003981f, 0.0f, 0.0f },  // -48 dB
                                             Balistica { 0.001f, 0.0f, 0.0f },     // the -60 dB floor
                                             Balistica { -0.5f, 0.0f, 0.0f }));    // nonsense reads as silence

// Every third tick repaints the whole window; the ticks between repaint the meter screen
// while what it shows moves, and nothing while it stands still.
TEST_F (VentanaTest, TicksRepaintTheMeterWhileItMovesAndEveryThirdTheWholeWindow)
{
    struct Caso
    {
        const char* nombre;
        float pico;        // the input's held peak during the ticks
        bool medidorMueve; // whether the ticks between repaint the meter
    };
    const Caso casos[] = {
        { "rising", 1.0f, true },
        { "at rest", 0.0f, false },
        { "settled high", 0.5f, false },
    };

    auto* repintados = new banco::Repintados();
    editor->setCachedComponentImage (repintados);
    editor->setVisible (true);

    const juce::Rectangle<int> medidor (624, 262, 222, 132);
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.nombre);
        procesador.nivelEntrada.store (caso.pico);
        // The level is stored before the bars are settled, so the ticks should find no movement
        // left to show. In the rising row the bar starts at 0 instead: gaining 60 % of the
        // distance per tick, it is at 1 - 0.4^6, about 0.996, after six and still moving.
        if (!caso.medidorMueve)
            editor->asentarMedidores();
        else
            SondaEditor::medidorEntrada (*editor) = 0.0f;
        int completos = 0;
        // Six ticks hold exactly two full repaints wherever in the cycle of three they begin, so
        // no case depends on where the one before it stopped.
        for (int tick = 1; tick <= 6; ++tick)
        {
            SCOPED_TRACE (tick);
            repintados->olvidar();
            // Whether a tick was a full one is read from the clock, so the test need not know the
            // phase of the editor's own counter.
            const double antes = SondaEditor::tiempo (*editor);
            SondaEditor::tick (*editor);
            const bool completo = SondaEditor::tiempo (*editor) != antes; // the backdrop's clock stepped
            completos += completo ? 1 : 0;
            EXPECT_EQ (repintados->completos, completo ? 1 : 0);
            // A full repaint already covers the meter, so no separate meter area is expected on
            // that tick.
            const auto esperadas = completo || !caso.medidorMueve ? std::vector<juce::Rectangle<int>> {}
                                                                  : std::vector<juce::Rectangle<int>> { medidor };
            EXPECT_EQ (repintados->zonas, esperadas);
        }
        EXPECT_EQ (completos, 2);
    }
}

TEST_F (VentanaTest, TheTimerStartsWithTheWindowAndRunsOnTheMessageLoop)
{
    procesador.nivelEntrada = 1.0f;
    // No call to tick() here: the editor's own timer has to fire. At full level the bar passes 0.9
    // on its third tick (0.6, 0.84, 0.936), and 400 ms has to be enough for that and for a step of
    // the backdrop's clock.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_GT (SondaEditor::medidorEntrada (*editor), 0.9f);
    EXPECT_GT (SondaEditor::tiempo (*editor), 0.0);
}

// The logo link opens the maker's page only for a click released on it.
TEST_F (VentanaTest, TheLogoLinkOpensThePageOnlyForAClickReleasedOnIt)
{
    auto& enlace = SondaEditor::enlace (*editor);
    std::vector<juce::String> abiertas;
    // Replaces the opening action with a recorder, so the test starts no browser.
    enlace.abrir = [&] (const juce::URL& url) { abiertas.push_back (url.toString (true)); };

    struct Caso
    {
        juce::Point<float> pulsado, suelto;
        bool arrastrado;
        int abre;
    };
    // The link is 212 by 72, so (211, 71) is still inside while 212 and -1 are out. The second row
    // goes from corner to corner without the drag flag and counts; the third stays inside but is
    // flagged as a drag and does not. The flag decides, not the distance.
    const Caso casos[] = {
        { { 100, 36 }, { 100, 36 }, false, 1 }, { { 0, 0 }, { 211, 71 }, false, 1 },
        { { 100, 36 }, { 140, 36 }, true, 0 },  { { 100, 36 }, { 212, 36 }, false, 0 },
        { { 100, 36 }, { 100, -1 }, false, 0 }, { { 100, 36 }, { -1, 36 }, false, 0 },
    };
    auto& componente = static_cast<juce::Component&> (enlace);
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.suelto.toString());
        abiertas.clear();
        componente.mouseUp (banco::raton (componente, caso.suelto, caso.pulsado, caso.arrastrado));
        EXPECT_EQ ((int) abiertas.size(), caso.abre);
        if (!abiertas.empty())
        {
            // The tooltip shows the bare host; the opened address has to add the scheme and
            // nothing after the host.
            EXPECT_EQ (abiertas[0], juce::String ("https://") + FERVOX_WEB_HOST);
        }
    }

    // A double-click is two clicks.
    abiertas.clear();
    componente.mouseUp (banco::clic (componente, { 50, 30 }));
    componente.mouseUp (banco::raton (componente, { 50, 30 }, { 50, 30 }, false, {}, 2));
    EXPECT_EQ (abiertas.size(), 2u);

    EXPECT_EQ (enlace.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (VentanaTest, TheLogoLinkFollowsTheLogoWidthAtHeight72)
{
    auto& enlace = SondaEditor::enlace (*editor);
    SondaEditor::logo (*editor) = juce::Image (juce::Image::ARGB, 300, 120, true);
    // Assigning the image lays nothing out, so resized() is called by hand. At height 72 the link
    // is 72 * 300 / 120 = 180 wide.
    editor->resized();
    EXPECT_EQ (enlace.getBounds(), juce::Rectangle<int> (30, 16, 180, 72));

    SondaEditor::logo (*editor) = {}; // an undecodable logo leaves nothing to click
    editor->resized();
    EXPECT_EQ (enlace.getWidth(), 0);
}
} // namespace

// The badge names the factor heard; its menu offers both oversampling
// parameters, each in its section with its value in force marked, and an
// item chosen writes its parameter as one gesture.
TEST (Insignia, NamesTheFactorHeard)
{
    EXPECT_EQ (lectura::insignia (4), texto ("OVERSAMPLING x4  ·  FASE LINEAL"));
    EXPECT_EQ (lectura::insignia (32), texto ("OVERSAMPLING x32  ·  FASE LINEAL"));
}

TEST_F (VentanaTest, TheBadgesMenuOffersBothChoicesAndTakesOneAsOneGesture)
{
    banco::fijar (procesador, id::calidad, 16.0f);
    struct Visto
    {
        std::string texto;
        bool cabecera, marcado;
        int id;
    };
    std::vector<Visto> vistos;
    const auto menu = editor->menuCalidad();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        vistos.push_back ({ item.text.toStdString(), item.isSectionHeader, item.isTicked, item.itemID });
    }
    const std::vector<std::pair<std::string, bool>> esperados {
        { "CALIDAD", false },     { "x4", false },          { "x8", false }, { "x16", true },  { "x32", false },
        { "AL EXPORTAR", false }, { "Como en vivo", true }, { "x8", false }, { "x16", false }, { "x32", false },
    };
    ASSERT_EQ (vistos.size(), esperados.size());
    for (size_t k = 0; k < vistos.size(); ++k)
    {
        EXPECT_EQ (vistos[k].texto, esperados[k].first) << k;
        EXPECT_EQ (vistos[k].cabecera, k == 0 || k == 5) << k;
        EXPECT_EQ (vistos[k].marcado, esperados[k].second) << k;
    }

    struct Eleccion
    {
        size_t item;
        const char* id;
        float valor;
    };
    for (const auto& e : { Eleccion { 4, id::calidad, 32.0f }, Eleccion { 8, id::exportacion, 16.0f },
                           Eleccion { 6, id::exportacion, 0.0f } })
    {
        SCOPED_TRACE (vistos[e.item].texto);
        banco::VistaHost host (parametro (e.id));
        editor->elegirCalidad (vistos[e.item].id);
        EXPECT_EQ (host.sucesos, (std::vector<std::string> { "inicio", "valor", "fin" }));
        EXPECT_FLOAT_EQ (valor (e.id), e.valor);
    }
    banco::VistaHost host (parametro (id::calidad));
    editor->elegirCalidad (0); // the menu dismissed
    EXPECT_TRUE (host.sucesos.empty());
}

// Painted offscreen, the window at another factor differs from the one at 4x
// in the badge only, and the menu's rows are drawn on the screens' dark, the
// row under the pointer in yellow.
TEST_F (VentanaTest, TheBadgeShowsTheFactorHeardAndTheMenuIsInTheWindowsStyle)
{
    const auto pintar = [this]
    {
        editor->setBounds (0, 0, 900, 480);
        juce::Image imagen (juce::Image::ARGB, 900, 480, true);
        juce::Graphics g (imagen);
        editor->paintEntireComponent (g, true);
        return imagen;
    };
    const auto a4 = pintar();
    banco::fijar (procesador, id::calidad, 32.0f);
    banco::preparar (procesador, 2, 48000.0, 64); // prepared at the factor asked for
    ASSERT_EQ (procesador.factorEnUso(), 32);
    const auto a32 = pintar();
    int dentro = 0, fuera = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 900; ++x)
            if (a4.getPixelAt (x, y) != a32.getPixelAt (x, y))
                ++(insigniaZona.contains ((float) x, (float) y) ? dentro : fuera);
    EXPECT_GT (dentro, 20);
    EXPECT_EQ (fuera, 0);

    EstiloFervox estilo;
    juce::Image menu (juce::Image::ARGB, 160, 60, true);
    {
        juce::Graphics g (menu);
        estilo.drawPopupMenuBackground (g, 160, 60);
        estilo.drawPopupMenuItem (g, { 0, 4, 160, 24 }, false, true, false, true, false, "x4", {}, nullptr, nullptr);
        estilo.drawPopupMenuItem (g, { 0, 30, 160, 24 }, false, true, true, false, false, "x8", {}, nullptr, nullptr);
    }
    const auto oscuro = menu.getPixelAt (150, 16);
    EXPECT_LT (oscuro.getBrightness(), 0.15f);
    EXPECT_EQ (menu.getPixelAt (12, 16), col::amarillo);  // the choice in force
    EXPECT_EQ (menu.getPixelAt (150, 42), col::amarillo); // the row under the pointer
}
