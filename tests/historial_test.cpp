// Undo and redo in the window: each of the window's gestures is one step that
// Ctrl+Z undoes and Ctrl+Shift+Z (or Ctrl+Y) redoes, reaching the host as an
// ordinary change (one gesture per parameter); the host's own changes are no
// steps; the last 100 steps are kept.

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/Vocabulario.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace
{
namespace id = fervox::idParam;
using juce::KeyPress;
constexpr float tolerancia = 1e-4f;
const auto ctrl = juce::ModifierKeys::commandModifier;

class HistorialTest : public ::testing::Test
{
public:
    HistorialTest() { editor = fervox::abrirVentanaQuieta (procesador, 0.0); }

    std::map<std::string, float> valores()
    {
        std::map<std::string, float> v;
        for (const auto& fila : fervox::tablaParametros)
            v[fila.id] = banco::leer (procesador, fila.id);
        return v;
    }
    bool tecla (KeyPress k) { return static_cast<juce::Component&> (*editor).keyPressed (k); }
    bool deshacer() { return tecla (KeyPress ('z', ctrl, 0)); }
    bool rehacer (bool conY = false)
    {
        return conY ? tecla (KeyPress ('y', ctrl, 0))
                    : tecla (KeyPress ('z', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0));
    }

    Procesador procesador;
    std::unique_ptr<Editor> editor;
};

TEST_F (HistorialTest, EachGestureOfTheWindowIsUndoneAndRedoneAsTheHostHearsIt)
{
    struct Caso
    {
        const char* como;
        const char* parametro;
        std::function<void (HistorialTest&)> hacer;
        float despues;
    };
    using T = HistorialTest;
    const Caso casos[] = {
        { "a drag", id::drive,
          [] (T& t) {
              banco::arrastrar (SondaEditor::drive (*t.editor).slider, { { { 0, -50 } } });
          },
          18.0f },
        { "a wheel notch", id::salida, [] (T& t) { SondaEditor::salida (*t.editor).slider.moverMuescas (1.0); }, 0.5f },
        { "a double-click", id::mezcla,
          [] (T& t)
          {
              auto& s = SondaEditor::mezcla (*t.editor).slider;
              s.mouseDoubleClick (banco::raton (s, { 5, 5 }, { 5, 5 }, false, {}, 2));
          },
          100.0f },
        { "a switch clicked", id::compensar, [] (T& t) { SondaEditor::compensar (*t.editor).triggerClick(); }, 0.0f },
        { "a character's name", id::caracter,
          [] (T& t)
          {
              auto& ventana = static_cast<juce::Component&> (*t.editor);
              ventana.mouseUp (banco::clic (ventana, Editor::celdaCaracter (3).getCentre()));
          },
          94.0f },
        { "a typed value", id::salida,
          [] (T& t)
          {
              t.editor->escribirValor (SondaEditor::salida (*t.editor));
              auto& campo = SondaEditor::campo (*t.editor);
              campo.setText ("-6 dB");
              campo.keyPressed (KeyPress (KeyPress::returnKey));
              juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
          },
          -6.0f },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.como);
        banco::fijar (procesador, id::mezcla, 40.0f); // as the host left them: no step
        banco::fijar (procesador, id::compensar, 1.0f);
        const auto antes = valores();
        caso.hacer (*this);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // a switch's click is posted
        ASSERT_NEAR (valores()[caso.parametro], caso.despues, tolerancia);
        const auto hecho = valores();

        banco::VistaHost host (*procesador.parametros.getParameter (caso.parametro));
        EXPECT_TRUE (deshacer());
        EXPECT_EQ (valores(), antes);
        EXPECT_EQ (host.gestos(), 1);
        EXPECT_TRUE (rehacer (caso.despues < 0.0f)); // Ctrl+Y once, Ctrl+Shift+Z otherwise
        EXPECT_EQ (valores(), hecho);
        EXPECT_EQ (host.gestos(), 2);
    }
}

TEST_F (HistorialTest, AGroupIsOneStepAndTheHostsChangesAreNone)
{
    const auto antes = valores();
    {
        // Several gestures made as one, as a preset loaded or a switch of settings is.
        const fervox::Historial::Grupo grupo (editor->historialDeCambios());
        SondaEditor::drive (*editor).slider.ponerComoGesto (24.0);
        SondaEditor::caracter (*editor).slider.ponerComoGesto (80.0);
        SondaEditor::techo (*editor).triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    EXPECT_EQ (editor->historialDeCambios().pasosAtras(), 1);
    banco::fijar (procesador, id::mezcla, 30.0f); // the host's: not a step
    EXPECT_EQ (editor->historialDeCambios().pasosAtras(), 1);

    EXPECT_TRUE (deshacer());
    auto ahora = valores();
    EXPECT_NEAR (ahora[id::mezcla], 30.0f, tolerancia); // the host's change stays
    ahora[id::mezcla] = antes.at (id::mezcla);
    EXPECT_EQ (ahora, antes);
    EXPECT_FALSE (deshacer()); // nothing left: the key is the host's
    EXPECT_TRUE (rehacer());
    EXPECT_NEAR (valores()[id::drive], 24.0f, tolerancia);
    EXPECT_NEAR (valores()[id::caracter], 80.0f, tolerancia);
    EXPECT_NEAR (valores()[id::techo], 0.0f, tolerancia);
    EXPECT_FALSE (rehacer());
}

TEST_F (HistorialTest, TheLastHundredStepsAreKeptAndANewStepEndsTheRedo)
{
    auto& drive = SondaEditor::drive (*editor).slider;
    banco::fijar (procesador, id::drive, 0.0f);
    for (int i = 1; i <= 120; ++i)
        drive.ponerComoGesto (0.1 * i); // 0.1 dB a step
    EXPECT_EQ (editor->historialDeCambios().pasosAtras(), fervox::Historial::pasosMaximos);
    while (deshacer())
    {
    }
    EXPECT_NEAR (valores()[id::drive], 2.0f, tolerancia); // the first 20 steps are gone

    EXPECT_TRUE (rehacer());
    EXPECT_TRUE (rehacer());
    drive.ponerComoGesto (15.0); // a new step: what was undone after it can no longer be redone
    EXPECT_EQ (editor->historialDeCambios().pasosAdelante(), 0);
    EXPECT_FALSE (rehacer());
    EXPECT_TRUE (deshacer());
    EXPECT_NEAR (valores()[id::drive], 2.2f, tolerancia);
}
} // namespace
