// Playing the knobs precisely, through the window's own components: drags with
// and without Shift, wheel notches, typed values good and bad. Each row checks
// the value the host receives and that the action reached it as one gesture
// (none when it changes nothing).

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/Vocabulario.h"
#include "processor/TextoParametro.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
namespace id = fervox::idParam;
using fervox::Perilla;

// One notch of a clicking wheel as X11 reports it.
constexpr float notch = 50.0f / 256.0f;
// Absorbs float rounding, yet stays far under the 0.1 dB step, so a value one step off still
// fails.
constexpr float tolerancia = 1e-4f;

// googletest builds a new fixture for each TEST_F, so a test starts with its own processor and
// window; the rows inside one test share them and must set their own starting value.
class InteraccionTest : public ::testing::Test
{
public:
    InteraccionTest() { editor = fervox::abrirVentanaQuieta (procesador, 0.0); }

    // An id that is not drive, caracter or mezcla falls through to salida, so a new parameter
    // needs its own branch here.
    Perilla& perilla (const char* parametro)
    {
        // As a std::string, == compares the characters and not the addresses of two literals.
        const std::string p = parametro;
        auto& m = p == id::drive      ? SondaEditor::drive (*editor)
                  : p == id::caracter ? SondaEditor::caracter (*editor)
                  : p == id::mezcla   ? SondaEditor::mezcla (*editor)
                                      : SondaEditor::salida (*editor);
        return m.slider;
    }
    // The result is dereferenced at once, so the id has to be one the processor declares.
    juce::AudioProcessorParameter& parametro (const char* p) { return *procesador.parametros.getParameter (p); }
    float valor (const char* p) { return banco::leer (procesador, p); }

    // Sends veces separate wheel events, not one event with a larger delta, so a row can tell
    // three notches from one big one.
    void rueda (Perilla& k, float delta, bool shift, int veces = 1)
    {
        // The braces zero the other fields: no sideways movement, not reversed, not smooth, not
        // inertial.
        juce::MouseWheelDetails d {};
        d.deltaY = delta;
        const auto centro = k.getLocalBounds().toFloat().getCentre();
        for (int i = 0; i < veces; ++i)
        {
            k.mouseWheelMove (banco::raton (k, centro, centro, false,
                                            juce::ModifierKeys (shift ? juce::ModifierKeys::shiftModifier : 0)),
                              d);
        }
    }

    // A key to the field, which answers Return and Escape through the message loop.
    static void teclear (fervox::CampoValor& campo, int tecla)
    {
        // Called on the field directly, so the test does not depend on the window having keyboard
        // focus.
        campo.keyPressed (juce::KeyPress (tecla));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    // Declared before the editor, so it is built first and destroyed last; the editor works on
    // this processor throughout its life.
    Procesador procesador;
    std::unique_ptr<Editor> editor;
};

TEST_F (InteraccionTest, DragsAndWheelNotchesMoveARoundAmountAsOneGestureEach)
{
    struct Caso
    {
        const char* como;
        const char* parametro;
        float desde;
        // Receives the fixture as well as the knob because the wheel rows call rueda on it; the
        // drag rows leave it unnamed.
        std::function<void (InteraccionTest&, Perilla&)> hacer;
        float hasta;
        int gestos;
    };
    using T = InteraccionTest;
    // A drag sweeps the whole range over the framework's 250 px; Shift a tenth as far.
    const Caso casos[] = {
        { "drag up 50 px", id::drive, 12.0f,
          [] (T&, Perilla& k) {
              // 50 of 250 px is a fifth of drive's 30 dB: 12 + 6 = 18.
              banco::arrastrar (k, { { { 0, -50 }, false } });
          },
          18.0f, 1 },
        { "drag right 25 px", id::mezcla, 50.0f,
          [] (T&, Perilla& k) {
              // Rightwards counts as up: 25 of 250 px is a tenth of the 0 to 100 range, so 50
              // becomes 60.
              banco::arrastrar (k, { { { 25, 0 }, false } });
          },
          60.0f, 1 },
        { "Shift-drag up 50 px", id::drive, 12.0f,
          [] (T&, Perilla& k) {
              // The same 50 px as the first row, at a tenth of the effect: 0.6 dB in place of 6.
              banco::arrastrar (k, { { { 0, -50 }, true } });
          },
          12.6f, 1 },
        { "Shift pressed halfway: no jump", id::drive, 12.0f,
          [] (T&, Perilla& k) {
              // The first 25 px give 3 dB and the next 25, with Shift, 0.3: 15.3. If pressing
              // Shift rescaled the whole drag, the value would fall back towards 12.6.
              banco::arrastrar (k, { { { 0, -25 }, false }, { { 0, -25 }, true } });
          },
          15.3f, 1 },
        { "Shift let go halfway", id::salida, 0.0f,
          [] (T&, Perilla& k) {
              // Downwards over a 36 dB range: 50 px with Shift take off 0.72 and 25 px without it
              // 3.6. The sum, 4.32, lands on the 0.1 dB step as -4.3.
              banco::arrastrar (k, { { { 0, 50 }, true }, { { 0, 25 }, false } });
          },
          -4.3f, 1 },
        { "drag past the end stops there", id::drive, 12.0f,
          [] (T&, Perilla& k) {
              // 400 px would add 48 dB and reach 60; the value stops at 30, still within one
              // gesture.
              banco::arrastrar (k, { { { 0, -400 }, false } });
          },
          30.0f, 1 },
        { "wheel notch on drive", id::drive, 12.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, false); }, 12.5f, 1 },
        { "wheel notch down on salida", id::salida, 0.0f, [] (T& t, Perilla& k) { t.rueda (k, -notch, false); }, -0.5f,
          1 },
        { "wheel notch on mezcla", id::mezcla, 50.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, false); }, 51.0f, 1 },
        { "wheel notch on caracter", id::caracter, 55.0f, [] (T& t, Perilla& k) { t.rueda (k, -notch, false); }, 54.0f,
          1 },
        { "three notches, three gestures", id::drive, 12.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, false, 3); },
          13.5f, 3 },
        // A tenth of 0.5 dB is below the 0.1 dB step: two make one step.
        { "one Shift notch: under a step", id::drive, 12.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, true); }, 12.0f,
          0 },
        { "two Shift notches: one step", id::drive, 12.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, true, 2); },
          12.1f, 1 },
        { "ten Shift notches on mezcla: 1 %", id::mezcla, 50.0f,
          [] (T& t, Perilla& k) { t.rueda (k, notch, true, 10); }, 51.0f, 1 },
        { "a notch past the end", id::mezcla, 100.0f, [] (T& t, Perilla& k) { t.rueda (k, notch, false); }, 100.0f, 0 },
        { "a Windows notch is one notch too", id::salida, 0.0f,
          [] (T& t, Perilla& k) { t.rueda (k, 60.0f / 256.0f, false); }, 0.5f, 1 },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.como);
        // Set before the host view exists, so this change is not counted among the row's gestures.
        banco::fijar (procesador, caso.parametro, caso.desde);
        auto& k = perilla (caso.parametro);
        // A new view for each row, so the count starts at zero.
        banco::VistaHost host (parametro (caso.parametro));
        caso.hacer (*this, k);
        EXPECT_NEAR (valor (caso.parametro), caso.hasta, tolerancia);
        EXPECT_EQ (host.gestos(), caso.gestos);
    }
}

TEST_F (InteraccionTest, TypedValuesSetTheParameterAsOneGestureOrChangeNothing)
{
    struct Caso
    {
        const char* parametro;
        const char* escrito;
        float hasta; // < -1000: nothing changes
    };
    // Any number below -1000 would do, as the check further down compares with that limit; no
    // expected value in the table comes near it.
    constexpr float nada = -2000.0f;
    // The good rows cover a decimal comma, a unit left out or written, and words that stand for a
    // place on caracter. The bad ones cover plain text, another parameter's unit, nothing at all,
    // and a valid number with a spoiled unit.
    const Caso casos[] = {
        { id::salida, "-3.5", -3.5f },   { id::salida, "-3,5 dB", -3.5f },
        { id::salida, "+20", 12.0f }, // beyond the end: the end
        { id::drive, "18 dB", 18.0f },   { id::mezcla, "55 %", 55.0f },
        { id::caracter, "clip", 94.0f }, { id::caracter, "Cálido", 43.0f },
        { id::drive, "abc", nada },      { id::drive, "12 %", nada },
        { id::mezcla, "", nada },        { id::salida, "-3.5 dBx", nada },
    };
    auto& campo = SondaEditor::campo (*editor);
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.parametro) + " <- " + juce::String::fromUTF8 (caso.escrito));
        // Inside the range of all four parameters and equal to no expected result, so a value left
        // alone cannot pass for one that was set.
        const float antes = 7.0f;
        banco::fijar (procesador, caso.parametro, antes);
        // Chosen as in perilla, but the whole control is needed here, not just its slider.
        const std::string p = caso.parametro;
        auto& m = p == id::drive      ? SondaEditor::drive (*editor)
                  : p == id::caracter ? SondaEditor::caracter (*editor)
                  : p == id::mezcla   ? SondaEditor::mezcla (*editor)
                                      : SondaEditor::salida (*editor);
        editor->escribirValor (m);
        ASSERT_TRUE (campo.abierto());
        EXPECT_TRUE (campo.getBounds().toFloat().contains (editor->zonaLectura (m).getCentre()));

        banco::VistaHost host (parametro (caso.parametro));
        campo.setText (juce::String::fromUTF8 (caso.escrito));
        teclear (campo, juce::KeyPress::returnKey);
        if (caso.hasta < -1000.0f)
        {
            EXPECT_NEAR (valor (caso.parametro), antes, tolerancia);
            // Stricter than counting gestures: the host must have received no event whatever.
            EXPECT_TRUE (host.sucesos.empty());
            EXPECT_TRUE (campo.abierto());
            EXPECT_TRUE (campo.avisando());
            // The notice takes the place of the rejected text in the field itself.
            EXPECT_EQ (campo.getText(), juce::String::fromUTF8 (fervox::CampoValor::textoAviso()));
            teclear (campo, juce::KeyPress::escapeKey);
            EXPECT_FALSE (campo.abierto());
            // The view is still the same one, so this also covers the Escape.
            EXPECT_TRUE (host.sucesos.empty());
        }
        else
        {
            EXPECT_NEAR (valor (caso.parametro), caso.hasta, tolerancia);
            EXPECT_EQ (host.gestos(), 1);
            EXPECT_FALSE (campo.abierto());
        }
    }
}

TEST_F (InteraccionTest, TheFieldOpensFromTheReadOutAndFromTheKnobsMenu)
{
    auto& campo = SondaEditor::campo (*editor);
    // Seen as a plain Component, mouseUp can be called whatever access Editor gives its own
    // override.
    auto& ventana = static_cast<juce::Component&> (*editor);

    // The values written beside their knobs: a click opens the field with the value's text.
    for (auto* m : { &SondaEditor::caracter (*editor), &SondaEditor::mezcla (*editor), &SondaEditor::salida (*editor) })
    {
        SCOPED_TRACE (m->fila->id);
        // Closed first, so that finding it open proves this click did it and not the previous one.
        campo.cerrar();
        ventana.mouseUp (banco::clic (ventana, editor->zonaLectura (*m).getCentre()));
        ASSERT_TRUE (campo.abierto());
        EXPECT_EQ (campo.getText(), fervox::textoParametro::escribir (*m->fila, valor (m->fila->id)));
    }

    // The drive's is on the knob: a single click opens it once a double-click can no longer come.
    campo.cerrar();
    auto& drive = SondaEditor::drive (*editor).slider;
    // zonaLectura answers in the window's coordinates; subtracting the slider's position turns the
    // point into the slider's own, which its mouse events use.
    const auto enLectura =
        editor->zonaLectura (SondaEditor::drive (*editor)).getCentre() - drive.getPosition().toFloat();
    drive.mouseDown (banco::clic (drive, enLectura));
    drive.mouseUp (banco::clic (drive, enLectura));
    EXPECT_FALSE (campo.abierto());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_TRUE (campo.abierto());

    // A double-click there resets instead, and opens nothing.
    campo.cerrar();
    banco::fijar (procesador, id::drive, 20.0f);
    drive.mouseDown (banco::clic (drive, enLectura));
    drive.mouseUp (banco::clic (drive, enLectura));
    drive.mouseDoubleClick (banco::raton (drive, enLectura, enLectura, false, {}, 2));
    // Waits as long as the single click needed, so an opening left pending by the first click
    // would show up here.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_FALSE (campo.abierto());
    EXPECT_NEAR (valor (id::drive), fervox::param::drive.defecto, tolerancia);

    // The knob's menu: type a value, back to the initial value (here no host adds entries).
    auto& mezcla = SondaEditor::mezcla (*editor);
    std::vector<juce::String> textos;
    const auto menu = editor->menuMando (mezcla);
    // Section headings and separators have itemID 0, so the filter leaves just the entries that
    // can be chosen.
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        if (i.getItem().itemID != 0)
            textos.push_back (i.getItem().text);
    EXPECT_EQ (textos, (std::vector<juce::String> { juce::String::fromUTF8 ("Escribir valor…"), "Valor inicial" }));
}
} // namespace

namespace
{
// A host that offers its own entries for a parameter, as a VST3 host does through
// IComponentHandler3 and the framework hands on to the editor.
struct ContextoAnfitrion : juce::AudioProcessorEditorHostContext
{
    struct Menu : juce::HostProvidedContextMenu
    {
        Menu (const ContextoAnfitrion& c, const juce::AudioProcessorParameter* p)
            : contexto (c)
            , parametro (p)
        {
        }
        juce::PopupMenu getEquivalentPopupMenu() const override
        {
            // Its entries outlive it, as the framework's VST3 entries do (they hold the host's target).
            juce::PopupMenu m;
            // The lambda takes the address of the context and a copy of the parameter pointer,
            // nothing of this Menu, so it can run after the Menu is gone.
            m.addItem (juce::String::fromUTF8 ("Mostrar automatización"),
                       [c = &contexto, p = parametro] { c->elegidas.push_back (p); });
            return m;
        }
        // Pure virtual in the base, so it needs a body; the test reads the equivalent menu
        // instead.
        void showNativeMenu (juce::Point<int>) const override {}
        const ContextoAnfitrion& contexto;
        const juce::AudioProcessorParameter* parametro;
    };
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter (const juce::AudioProcessorParameter* p) const override
    {
        // A new object for each request, owned by the caller.
        return std::make_unique<Menu> (*this, p);
    }
    // Mutable because the entries reach the context through a const reference and still have to
    // record the choice.
    mutable std::vector<const juce::AudioProcessorParameter*> elegidas;
};

TEST_F (InteraccionTest, TheKnobsMenuCarriesTheHostsEntriesForItsParameter)
{
    ContextoAnfitrion anfitrion;
    editor->setHostContext (&anfitrion);
    auto& salida = SondaEditor::salida (*editor);
    const auto menu = editor->menuMando (salida);
    std::vector<juce::String> textos;
    // No itemID filter this time, so the two headings are part of the expected list.
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
    {
        textos.push_back (i.getItem().text);
        if (i.getItem().action)
            i.getItem().action(); // as choosing it does
    }
    // The order counts too: the knob's own entries under its heading, then the host's under
    // theirs.
    EXPECT_EQ (textos, (std::vector<juce::String> { "SALIDA", juce::String::fromUTF8 ("Escribir valor…"),
                                                    "Valor inicial", juce::String::fromUTF8 ("ANFITRIÓN"),
                                                    juce::String::fromUTF8 ("Mostrar automatización") }));
    // The host's entry acts on the knob's own parameter.
    ASSERT_EQ (anfitrion.elegidas.size(), 1u);
    EXPECT_EQ (anfitrion.elegidas[0], procesador.parametros.getParameter (id::salida));
    // The editor outlives this local context, so the pointer is taken back before the context is
    // destroyed.
    editor->setHostContext (nullptr);
}
} // namespace
