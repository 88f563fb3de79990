// The window played from the keyboard and read by a screen reader, on a real
// window on an X server (ctest runs these under Xvfb as VentanaTecladoXvfb;
// elsewhere, with no display, they are skipped). Keys go in through the
// window's peer, as the system delivers them, and what the host receives of
// each parameter is checked; the accessibility tree is walked from the window.

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/Vocabulario.h"
#include "processor/TextoParametro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace
{
namespace id = fervox::idParam;
using juce::KeyPress;
constexpr float tolerancia = 1e-4f;

bool hayPantalla()
{
    const char* pantalla = std::getenv ("DISPLAY");
    return pantalla != nullptr && *pantalla != '\0';
}

class TecladoTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        if (!hayPantalla())
            GTEST_SKIP() << "no X server (run as VentanaTecladoXvfb)";
        editor.reset (dynamic_cast<Editor*> (procesador.createEditor()));
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        SondaEditor::enlace (*editor).abrir = [this] (const juce::URL&) { ++paginasAbiertas; };
        // Keys reach only a window that holds the system's focus, as one a user has clicked.
        editor->toFront (true);
        auto enfocada = [this] { return editor->getPeer()->isFocused() && editor->hasKeyboardFocus (false); };
        for (int i = 0; i < 200 && !enfocada(); ++i)
        {
            editor->grabKeyboardFocus();
            esperar (10);
        }
        ASSERT_TRUE (enfocada());
        esperar (200); // the server's focus events for the grabs above, before any key
        ASSERT_TRUE (enfocada());
    }
    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }

    static void esperar (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }
    void tecla (KeyPress k)
    {
        editor->getPeer()->handleKeyPress (k);
        esperar();
    }
    std::map<std::string, float> valores()
    {
        std::map<std::string, float> v;
        for (const auto& fila : fervox::tablaParametros)
            v[fila.id] = banco::leer (procesador, fila.id);
        return v;
    }
    juce::Component* foco() { return juce::Component::getCurrentlyFocusedComponent(); }
    // A click through the window's peer, as the system delivers it, at a point of the canvas.
    void clic (juce::Point<float> enLienzo)
    {
        auto* peer = editor->getPeer();
        const auto p = enLienzo * editor->zoom();
        const auto t = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, t);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, t + 1);
        esperar (juce::MouseEvent::getDoubleClickTimeout() + 50); // never half of a double-click
    }
    // Where no control is: the window's background under the drive knob.
    const juce::Point<float> fondo { 450.0f, 440.0f };

    Procesador procesador;
    std::unique_ptr<Editor> editor;
    int paginasAbiertas = 0;
};

TEST_F (TecladoTest, TabWalksTheControlsInReadingOrderAndShowsTheRingOnlyThen)
{
    const auto orden = editor->controlesEnOrden();
    ASSERT_EQ (orden.size(), 15u);
    EXPECT_EQ (orden.front(), &SondaEditor::enlace (*editor));
    EXPECT_EQ (orden.back(), &SondaEditor::salida (*editor).slider);
    EXPECT_FALSE (editor->tecladoEnUso());

    for (size_t i = 0; i < orden.size(); ++i)
    {
        tecla (KeyPress (KeyPress::tabKey));
        EXPECT_EQ (foco(), orden[i]) << i;
    }
    EXPECT_TRUE (editor->tecladoEnUso());
    tecla (KeyPress (KeyPress::tabKey)); // round again
    EXPECT_EQ (foco(), orden.front());
    tecla (KeyPress (KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (foco(), orden.back());

    // The ring is drawn around the focused control only while the keyboard is in use.
    const auto conAnillo = fervox::retratar (*editor);
    const auto salida = fervox::mandoSalidaZona.toFloat();
    // On the ring's yellow line, 8 px above the knob.
    const auto borde = juce::Point<int> ((int) salida.getCentreX(), (int) salida.getY() - 8);
    clic (fondo); // the pointer pressed anywhere: the ring goes
    EXPECT_FALSE (editor->tecladoEnUso());
    const auto sinAnillo = fervox::retratar (*editor);
    EXPECT_EQ (conAnillo.getPixelAt (borde.x, borde.y), fervox::col::amarillo) << borde.toString();
    EXPECT_NE (sinAnillo.getPixelAt (borde.x, borde.y), fervox::col::amarillo);
}

TEST_F (TecladoTest, EachKeyDoesWhatItSaysToTheFocusedControlOnly)
{
    struct Caso
    {
        const char* como;
        int tabuladores; // Tabs from the window, to focus the control
        KeyPress tecla;
        const char* parametro; // nullptr: none changes
        float desde, hasta;
        int gestos;
    };
    const auto shift = juce::ModifierKeys::shiftModifier;
    const Caso casos[] = {
        { "space on the next preset", 4, KeyPress (KeyPress::spaceKey), id::caracter, 55.0f, 12.0f, 1 },
        { "Return on compensar", 6, KeyPress (KeyPress::returnKey), id::compensar, 1.0f, 0.0f, 1 },
        { "space on techo", 7, KeyPress (KeyPress::spaceKey), id::techo, 1.0f, 0.0f, 1 },
        { "Up on caracter", 8, KeyPress (KeyPress::upKey), id::caracter, 55.0f, 56.0f, 1 },
        { "Left on caracter", 8, KeyPress (KeyPress::leftKey), id::caracter, 55.0f, 54.0f, 1 },
        { "Page Up on caracter", 8, KeyPress (KeyPress::pageUpKey), id::caracter, 55.0f, 65.0f, 1 },
        { "Home on caracter", 8, KeyPress (KeyPress::homeKey), id::caracter, 55.0f, 0.0f, 1 },
        { "End on caracter", 8, KeyPress (KeyPress::endKey), id::caracter, 55.0f, 100.0f, 1 },
        { "space on Duro", 11, KeyPress (KeyPress::spaceKey), id::caracter, 55.0f, 75.0f, 1 },
        { "Return on Clip", 12, KeyPress (KeyPress::returnKey), id::caracter, 55.0f, 94.0f, 1 },
        { "Up on drive", 13, KeyPress (KeyPress::upKey), id::drive, 12.0f, 12.5f, 1 },
        { "Shift-Up on drive, twice the tenth", 13, KeyPress (KeyPress::upKey, shift, 0), id::drive, 12.0f, 12.0f, 0 },
        { "Page Down on drive", 13, KeyPress (KeyPress::pageDownKey), id::drive, 12.0f, 7.0f, 1 },
        { "Down on salida", 15, KeyPress (KeyPress::downKey), id::salida, 0.0f, -0.5f, 1 },
        { "End on mezcla", 14, KeyPress (KeyPress::endKey), id::mezcla, 50.0f, 100.0f, 1 },
        { "Up on mezcla at its end", 14, KeyPress (KeyPress::upKey), id::mezcla, 100.0f, 100.0f, 0 },
        // With no visible focus no key does anything, not even to the last control clicked.
        { "Return with no focus", 0, KeyPress (KeyPress::returnKey), nullptr, 0, 0, 0 },
        { "space with no focus", 0, KeyPress (KeyPress::spaceKey), nullptr, 0, 0, 0 },
        { "Up with no focus", 0, KeyPress (KeyPress::upKey), nullptr, 0, 0, 0 },
        { "Home with no focus", 0, KeyPress (KeyPress::homeKey), nullptr, 0, 0, 0 },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.como);
        // Start from the window holding the focus, as after a click on it.
        clic (fondo);
        ASSERT_FALSE (editor->tecladoEnUso());
        ASSERT_EQ (foco(), editor.get());
        for (const auto& fila : fervox::tablaParametros)
            banco::fijar (procesador, fila.id, fila.defecto);
        if (caso.parametro != nullptr)
            banco::fijar (procesador, caso.parametro, caso.desde);
        for (int i = 0; i < caso.tabuladores; ++i)
            tecla (KeyPress (KeyPress::tabKey));

        const auto antes = valores();
        std::unique_ptr<banco::VistaHost> host;
        if (caso.parametro != nullptr)
            host = std::make_unique<banco::VistaHost> (*procesador.parametros.getParameter (caso.parametro));
        tecla (caso.tecla);
        if (caso.tecla.getModifiers().isShiftDown())
            tecla (caso.tecla);

        auto despues = valores();
        if (caso.parametro != nullptr)
        {
            EXPECT_NEAR (despues[caso.parametro], caso.hasta + (caso.tecla.getModifiers().isShiftDown() ? 0.1f : 0.0f),
                         tolerancia);
            EXPECT_EQ (host->gestos(), caso.tecla.getModifiers().isShiftDown() ? 1 : caso.gestos);
            despues[caso.parametro] = antes.at (caso.parametro);
        }
        EXPECT_EQ (despues, antes); // nothing else moved
    }

    // The logo opens its page from the keyboard too.
    for (int i = 0; i < 16; ++i) // round to the logo again
        tecla (KeyPress (KeyPress::tabKey));
    ASSERT_EQ (foco(), &SondaEditor::enlace (*editor));
    tecla (KeyPress (KeyPress::returnKey));
    EXPECT_EQ (paginasAbiertas, 1);
}

// Every accessible control: its handler in the window's tree, its role, title, value
// text with its unit, help, and the action a screen reader takes.
TEST_F (TecladoTest, TheAccessibilityTreeNamesEveryControlItsValueAndItsAction)
{
    std::vector<const juce::AccessibilityHandler*> arbol;
    std::function<void (const juce::AccessibilityHandler&)> recorrer = [&] (const juce::AccessibilityHandler& h)
    {
        arbol.push_back (&h);
        for (auto* hijo : h.getChildren())
            recorrer (*hijo);
    };
    ASSERT_NE (editor->getAccessibilityHandler(), nullptr);
    recorrer (*editor->getAccessibilityHandler());

    struct Caso
    {
        juce::Component* control;
        juce::AccessibilityRole rol;
        juce::String titulo;
        std::function<void (juce::AccessibilityHandler&)> actuar; // what a screen reader does
        const char* parametro;                                    // and what it changes
        float hasta;
    };
    using R = juce::AccessibilityRole;
    auto valor = [] (const juce::String& texto)
    { return [texto] (juce::AccessibilityHandler& h) { h.getValueInterface()->setValueAsString (texto); }; };
    auto pulsar = [] (juce::AccessibilityHandler& h) { h.getActions().invoke (juce::AccessibilityActionType::press); };
    auto alternar = [] (juce::AccessibilityHandler& h)
    { h.getActions().invoke (juce::AccessibilityActionType::toggle); };
    const Caso casos[] = {
        { &SondaEditor::enlace (*editor), R::hyperlink, "Fervox 808", pulsar, nullptr, 0 },
        { &SondaEditor::compensar (*editor), R::toggleButton, "Compensar volumen", alternar, id::compensar, 0 },
        { &SondaEditor::techo (*editor), R::toggleButton, "Techo 0 dB", alternar, id::techo, 0 },
        { &SondaEditor::caracter (*editor).slider, R::slider, "Caracter", valor ("80 %"), id::caracter, 80 },
        { &SondaEditor::botonesCaracter (*editor)[0], R::radioButton, "Suave", pulsar, id::caracter, 12 },
        { &SondaEditor::botonesCaracter (*editor)[1], R::radioButton, juce::String::fromUTF8 ("Cálido"), pulsar,
          id::caracter, 43 },
        { &SondaEditor::botonesCaracter (*editor)[2], R::radioButton, "Duro", pulsar, id::caracter, 75 },
        { &SondaEditor::botonesCaracter (*editor)[3], R::radioButton, "Clip", pulsar, id::caracter, 94 },
        { &SondaEditor::drive (*editor).slider, R::slider, "Drive", valor ("18 dB"), id::drive, 18 },
        { &SondaEditor::mezcla (*editor).slider, R::slider, "Mezcla", valor ("40"), id::mezcla, 40 },
        { &SondaEditor::salida (*editor).slider, R::slider, "Salida", valor ("-3,5 dB"), id::salida, -3.5f },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.titulo);
        auto* h = caso.control->getAccessibilityHandler();
        ASSERT_NE (h, nullptr);
        EXPECT_NE (std::find (arbol.begin(), arbol.end(), h), arbol.end());
        EXPECT_EQ (h->getRole(), caso.rol);
        EXPECT_EQ (h->getTitle(), caso.titulo);
        EXPECT_GT (h->getHelp().length(), 20);
        // The value as hosts show it, with its unit: the knobs' and the switches' own.
        if (auto* v = h->getValueInterface(); v != nullptr && caso.rol != R::radioButton)
        {
            const auto* fila = fervox::buscarParametro (caso.parametro);
            EXPECT_EQ (v->getCurrentValueAsString(),
                       fervox::textoParametro::escribir (*fila, banco::leer (procesador, caso.parametro)));
        }

        banco::VistaHost* host = nullptr;
        std::unique_ptr<banco::VistaHost> vista;
        if (caso.parametro != nullptr)
        {
            banco::fijar (procesador, caso.parametro, fervox::buscarParametro (caso.parametro)->defecto);
            vista = std::make_unique<banco::VistaHost> (*procesador.parametros.getParameter (caso.parametro));
            host = vista.get();
        }
        const int paginas = paginasAbiertas;
        caso.actuar (*h);
        esperar();
        if (host != nullptr)
        {
            EXPECT_NEAR (banco::leer (procesador, caso.parametro), caso.hasta, tolerancia);
            EXPECT_EQ (host->gestos(), 1);
        }
        else
        {
            EXPECT_EQ (paginasAbiertas, paginas + 1);
        }
    }
    // The character in force reads as checked.
    banco::fijar (procesador, id::caracter, 80.0f);
    esperar (100); // the window's timer follows the host
    EXPECT_TRUE (SondaEditor::botonesCaracter (*editor)[2].getAccessibilityHandler()->getCurrentState().isChecked());
    EXPECT_FALSE (SondaEditor::botonesCaracter (*editor)[1].getAccessibilityHandler()->getCurrentState().isChecked());
}

// The header's preset selector and A/B pair: buttons that say what they hold
// and act when a screen reader presses them.
TEST_F (TecladoTest, ThePresetSelectorAndTheABPairSayWhatTheyHoldAndAct)
{
    auto& selector = editor->selectorDePresets();
    auto titulo = [] (juce::Component& c) { return c.getAccessibilityHandler()->getTitle(); };
    auto pulsar = [this] (juce::Component& c)
    {
        c.getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
        esperar();
    };
    for (auto* c : std::initializer_list<juce::Component*> { &selector.botonAnterior(), &selector.botonNombre(),
                                                             &selector.botonSiguiente(), &editor->selectorDeAB() })
    {
        ASSERT_NE (c->getAccessibilityHandler(), nullptr);
        EXPECT_EQ (c->getAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
        EXPECT_GT (c->getAccessibilityHandler()->getHelp().length(), 10) << titulo (*c);
    }
    EXPECT_EQ (titulo (selector.botonAnterior()), "Preset anterior");
    EXPECT_EQ (titulo (selector.botonSiguiente()), "Preset siguiente");
    EXPECT_EQ (titulo (selector.botonNombre()), "Preset: Defecto");
    EXPECT_EQ (titulo (editor->selectorDeAB()), "Comparar A/B: en A");

    pulsar (selector.botonSiguiente());
    EXPECT_EQ (titulo (selector.botonNombre()), "Preset: Suave");
    EXPECT_NEAR (banco::leer (procesador, id::caracter), fervox::caracteres[0].valor, tolerancia);
    pulsar (selector.botonAnterior());
    EXPECT_EQ (titulo (selector.botonNombre()), "Preset: Defecto");
    banco::fijar (procesador, id::drive, 20.0f);
    esperar (100); // the window's timer follows the host
    EXPECT_EQ (titulo (selector.botonNombre()), "Preset: Defecto (modificado)");
    pulsar (editor->selectorDeAB());
    EXPECT_EQ (titulo (editor->selectorDeAB()), "Comparar A/B: en B");
    EXPECT_NEAR (banco::leer (procesador, id::drive), 12.0f, tolerancia) << "B holds its own setting";
}
} // namespace
