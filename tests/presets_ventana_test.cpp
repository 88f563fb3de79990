// The presets and A/B in the window, through its own components: saving the
// setting in use under a name, listing, loading and stepping through presets,
// every hostile file or name changing nothing and saying why, switching and
// copying A and B as the host hears it, and each of these undone and redone.

#include "Banco.h"
#include "BancoEditor.h"
#include "processor/PresetsFabrica.h"

#include <gtest/gtest.h>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
namespace id = fervox::idParam;
namespace presets = fervox::presets;
using juce::KeyPress;
// Absolute, in the parameters' own units: a value set by the tests passes through the host's 0 to
// 1 range and back in float, so it may not return exactly.
constexpr float tolerancia = 1e-4f;

// Each test gets its own temporary folder, processor and quiet window. The helpers work the window
// as a user would, by menu item, name field and buttons, and read the results from the processor's
// parameters. Button clicks and menus finish on the message loop, so helpers that depend on them
// end with esperar().
class PresetsVentanaTest : public ::testing::Test
{
public:
    PresetsVentanaTest()
    {
        // The member only chose a free name; the folder itself starts to exist here.
        carpeta.createDirectory();
        editor = fervox::abrirVentanaQuieta (procesador, 0.0);
        // Everything the tests save or list stays in this folder, which one of them later expects
        // to find empty.
        editor->carpetaPresets = carpeta;
    }
    ~PresetsVentanaTest() override { carpeta.deleteRecursively(); }

    float valor (const char* p) { return banco::leer (procesador, p); }
    std::map<std::string, float> valores()
    {
        // Keyed by id over the whole parameter table, so comparing two of these maps with
        // EXPECT_EQ shows a change in any one parameter, exactly and without a tolerance.
        std::map<std::string, float> v;
        for (const auto& fila : fervox::tablaParametros)
            v[fila.id] = valor (fila.id);
        return v;
    }
    // A change from the host (automation, say): no gesture of the window's.
    void poner (const char* p, float v)
    {
        auto* parametro = procesador.parametros.getParameter (p);
        // The host's call takes a normalised value, so plain units such as 21 are first converted
        // to the 0 to 1 range.
        parametro->setValueNotifyingHost (parametro->convertTo0to1 (v));
    }
    // Runs the message loop for 30 ms, since what JUCE posts there (a triggered click, a closing
    // menu) has no effect until the loop turns.
    static void esperar() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    // Saves the setting in use as `nombre` through the menu's "Guardar preset…"
    // and the field it opens; what the field then says, empty once it is closed.
    juce::String guardar (const juce::String& nombre)
    {
        // Goes through the menu rather than calling the save directly, so the item's text and the
        // opening of the field are tested each time too.
        editor->elegirEnPresets (itemDelMenu ("Guardar preset…"));
        auto& campo = SondaEditor::campo (*editor);
        EXPECT_TRUE (campo.abierto());
        campo.setText (nombre, false);
        campo.keyPressed (KeyPress (KeyPress::returnKey));
        esperar();
        // An empty result says only that the field closed. That is so after a save, but also when
        // the name is taken and a question has opened instead, so callers that care look at the
        // file.
        return campo.abierto() ? campo.getText() : juce::String();
    }
    // The menu's item of that text (in a group's submenu too); 0 if none.
    int itemDelMenu (const char* utf8)
    {
        // A std::function because the search calls itself for submenus, which a lambda held in
        // auto cannot do by name. The iterator stays within one menu level by default. The text is
        // decoded from UTF-8 because some items hold characters such as "…" or "→".
        std::function<int (const juce::PopupMenu&)> buscar = [&] (const juce::PopupMenu& m)
        {
            for (juce::PopupMenu::MenuItemIterator i (m); i.next();)
            {
                const auto& item = i.getItem();
                if (item.subMenu != nullptr)
                {
                    // Zero means not found in this submenu, so the search goes on with the items
                    // after it; the first match in menu order wins.
                    if (const int dentro = buscar (*item.subMenu); dentro != 0)
                        return dentro;
                }
                else if (item.text == juce::String::fromUTF8 (utf8))
                    return item.itemID;
            }
            return 0;
        };
        return buscar (editor->menuPresets());
    }
    // The menu's items as it lists them: each section's name, then its
    // presets, a group's as "group/name", the one in use marked with "*".
    std::vector<juce::String> presetsDelMenu()
    {
        std::vector<juce::String> lista;
        // The prefix is passed down by argument: empty at the top level, "Voces/" inside that
        // submenu, which gives "Voces/Coro".
        std::function<void (const juce::PopupMenu&, const juce::String&)> recorrer =
            [&] (const juce::PopupMenu& m, const juce::String& grupo)
        {
            for (juce::PopupMenu::MenuItemIterator i (m); i.next();)
            {
                const auto& item = i.getItem();
                // Headers and submenus are tested before the IDs because JUCE gives both an ID of
                // 0, which the last branch takes as the end of the presets. IDs from 1000 up are
                // presets.
                if (item.isSectionHeader)
                    lista.push_back ("[" + item.text + "]");
                else if (item.subMenu != nullptr)
                    recorrer (*item.subMenu, item.text + "/");
                else if (item.itemID >= 1000)
                    lista.push_back (grupo + item.text + (item.isTicked ? "*" : ""));
                else if (item.itemID == 0 || item.isSeparator)
                    return; // the actions follow the presets
            }
        };
        recorrer (editor->menuPresets(), {});
        return lista;
    }
    void clic (juce::Button& b)
    {
        // triggerClick only posts the click; without the wait after it, the test would read the
        // state from before the click.
        b.triggerClick();
        esperar();
    }

    // Picks a name not yet in use, adding a number if the plain one is taken.
    juce::File carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("fervox-presets-ventana", {}, false);
    // Declared before the editor, so that it is destroyed after it: the window works on this
    // processor until its own end.
    Procesador procesador;
    std::unique_ptr<Editor> editor;
};

TEST_F (PresetsVentanaTest, ASavedPresetIsTheStateBlockListedLoadedAndNamedInTheHeader)
{
    auto& selector = editor->selectorDePresets();
    EXPECT_EQ (selector.nombre(), "Defecto");
    EXPECT_FALSE (selector.modificado());

    poner (id::drive, 21.0f);
    poner (id::mezcla, 40.0f);
    // One tick run by hand, so the mark is read after the window has had its turn to notice the
    // two changes.
    SondaEditor::tick (*editor);
    EXPECT_TRUE (selector.modificado()) << "a setting moved from the preset marks its name";

    EXPECT_EQ (guardar (juce::String::fromUTF8 ("Mi bombo")), "");
    const auto archivo = carpeta.getChildFile (juce::String::fromUTF8 ("Mi bombo.fervox"));
    ASSERT_TRUE (archivo.existsAsFile());
    // Compared by size and by every byte. Nothing is moved between the save and
    // getStateInformation, so both describe the same setting.
    juce::MemoryBlock enArchivo, estado;
    archivo.loadFileAsData (enArchivo);
    procesador.getStateInformation (estado);
    EXPECT_EQ (enArchivo, estado) << "a preset file is the state block as the plug-in saves it";
    EXPECT_EQ (selector.nombre(), juce::String::fromUTF8 ("Mi bombo"));
    EXPECT_FALSE (selector.modificado());

    // A group is a subfolder the user makes; the menu lists the factory's first.
    ASSERT_TRUE (carpeta.getChildFile ("Voces").createDirectory());
    // The same bytes under another file name: when this copy is loaded the header must say "Coro",
    // so the name comes from the file and not from its content.
    ASSERT_TRUE (archivo.copyFileTo (carpeta.getChildFile ("Voces").getChildFile ("Coro.fervox")));
    const auto lista = presetsDelMenu();
    // With N factory presets the list is a header, N names, a second header, "Mi bombo*" and
    // "Voces/Coro": N + 4 entries, the last at index N + 3. The assertion keeps the indexes below
    // in range.
    ASSERT_GE (lista.size(), (size_t) presets::numDeFabrica + 4);
    EXPECT_EQ (lista.front(), juce::String::fromUTF8 ("[DE FÁBRICA]"));
    EXPECT_EQ (lista[(size_t) presets::numDeFabrica + 1], "[TUYOS]");
    EXPECT_EQ (lista[(size_t) presets::numDeFabrica + 2], juce::String::fromUTF8 ("Mi bombo*"));
    EXPECT_EQ (lista[(size_t) presets::numDeFabrica + 3], "Voces/Coro");

    // Away, then back by the menu: every sound parameter as the file has it, quality left alone.
    editor->elegirEnPresets (itemDelMenu ("Defecto"));
    // Set after going back to the default preset and before loading the file, so that a load that
    // touched quality would move it away from 16.
    poner (id::calidad, 16.0f);
    EXPECT_NEAR (valor (id::drive), 12.0f, tolerancia);
    // Created after the move to "Defecto", so its count covers only the load of "Coro".
    banco::VistaHost vistaDrive (*procesador.parametros.getParameter (id::drive));
    ASSERT_NE (itemDelMenu ("Coro"), 0);
    editor->elegirEnPresets (itemDelMenu ("Coro"));
    EXPECT_EQ (editor->avisoDePresets().texto(), "");
    EXPECT_NEAR (valor (id::drive), 21.0f, tolerancia);
    EXPECT_NEAR (valor (id::mezcla), 40.0f, tolerancia);
    EXPECT_NEAR (valor (id::calidad), 16.0f, tolerancia);
    EXPECT_EQ (vistaDrive.gestos(), 1) << "a preset loaded reaches the host as one gesture per parameter";
    EXPECT_EQ (selector.nombre(), "Coro");
}

TEST_F (PresetsVentanaTest, TheArrowsAndTheMenuStepThroughEveryPresetRoundFromEitherEnd)
{
    // Saved in the opposite order to the one expected: "Zeta" exists before "Alfa", so the steps
    // must follow the names and not the age of the files.
    ASSERT_EQ (guardar ("Zeta"), "");
    ASSERT_TRUE (carpeta.getChildFile ("Zeta.fervox").copyFileTo (carpeta.getChildFile ("Alfa.fervox")));
    // Saving left "Zeta" in use; the walk below counts from the first preset.
    editor->elegirEnPresets (itemDelMenu ("Defecto"));

    std::vector<juce::String> esperados;
    for (int k = 0; k < presets::numDeFabrica; ++k)
        esperados.push_back (juce::String::fromUTF8 (presets::deFabrica[k].nombre));
    esperados.push_back ("Alfa");
    esperados.push_back ("Zeta");

    auto& selector = editor->selectorDePresets();
    // Starts at 1 because index 0 is already in use. With N factory presets, step N reaches
    // "Alfa", step N + 1 "Zeta", and step N + 2 wraps by the modulo to index 0.
    for (size_t k = 1; k <= esperados.size(); ++k)
    {
        clic (selector.botonSiguiente());
        const auto& nombre = esperados[k % esperados.size()];
        EXPECT_EQ (selector.nombre(), nombre) << "step " << k;
        // Only the factory presets have a table of values to compare with; for "Alfa" and "Zeta"
        // the index would run past its end.
        if (k % esperados.size() < (size_t) presets::numDeFabrica)
        {
            const auto v = presets::valoresDe (presets::deFabrica[k % esperados.size()]);
            for (const auto& [parametro, esperado] : v)
                EXPECT_NEAR (valor (parametro.c_str()), esperado, tolerancia) << nombre << " " << parametro;
        }
    }
    clic (selector.botonAnterior());
    EXPECT_EQ (selector.nombre(), "Zeta") << "Anterior from the first goes round to the last";
    // The same two moves by the menu's items, crossing the join between last and first in both
    // directions.
    editor->elegirEnPresets (itemDelMenu ("Siguiente"));
    EXPECT_EQ (selector.nombre(), "Defecto");
    editor->elegirEnPresets (itemDelMenu ("Anterior"));
    EXPECT_EQ (selector.nombre(), "Zeta");
}

TEST_F (PresetsVentanaTest, AHostileFileChangesNothingAndTheWindowSaysWhy)
{
    // Away from the default of 12, so that a failed load that fell back to the defaults would show
    // as a change.
    poner (id::drive, 7.0f);
    juce::MemoryBlock bueno;
    procesador.getStateInformation (bueno);
    // Built with its size, since the block is binary and a zero byte would otherwise end the
    // string early.
    const std::string cuerpo (static_cast<const char*> (bueno.getData()), bueno.getSize());

    // A label for the failure messages, what puts the bad file in place, and the reason the window
    // must give for refusing it.
    struct Caso
    {
        const char* que;
        std::function<void (const juce::File&)> hacer;
        presets::Fallo fallo;
    };
    // Well-formed XML in the framework's own binary envelope, with a parameter id this plug-in
    // also uses but another root tag: the envelope alone cannot tell it apart.
    juce::MemoryBlock bloqueAjeno;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<OTRO><PARAM id=\"drive\" value=\"3\"/></OTRO>"),
                                           bloqueAjeno);
    const std::string ajeno (static_cast<const char*> (bloqueAjeno.getData()), bloqueAjeno.getSize());
    // The inner lambda keeps its own copy of the bytes, because it is stored in the case and runs
    // after this call has returned.
    const auto escribir = [] (std::string datos)
    { return [datos] (const juce::File& f) { f.replaceWithData (datos.data(), datos.size()); }; };
    std::vector<Caso> casos = { { "empty", [] (const juce::File& f) { f.create(); }, presets::Fallo::vacio },
                                { "cut short", escribir (cuerpo.substr (0, cuerpo.size() / 2)), presets::Fallo::ajeno },
                                { "one byte changed in its envelope", escribir ("VC3" + cuerpo.substr (3)),
                                  presets::Fallo::ajeno },
                                { "plain text", escribir ("hola, soy un preset"), presets::Fallo::ajeno },
                                { "another plug-in's state", escribir (ajeno), presets::Fallo::ajeno },
                                { "enormous",
                                  [] (const juce::File& f)
                                  {
                                      // One byte over the limit and all zeros, so its content is
                                      // no preset either. Expecting "enorme" rather than "ajeno"
                                      // means the size must be judged first.
                                      juce::MemoryBlock m ((size_t) presets::tamanoMaximo + 1, true);
                                      f.replaceWithData (m.getData(), m.getSize());
                                  },
                                  presets::Fallo::enorme } };
#if !JUCE_WINDOWS
    // Opening a fifo for reading blocks until something writes to it, so a loader that simply
    // opened the path would hang here instead of reporting a failure.
    casos.push_back ({ "a fifo in its place",
                       [] (const juce::File& f) { mkfifo (f.getFullPathName().toRawUTF8(), 0600); },
                       presets::Fallo::noSePuedeLeer });
#endif
    for (const auto& c : casos)
    {
        const auto archivo = carpeta.getChildFile ("Malo.fervox");
        c.hacer (archivo);
        // Listed by the menu when it opened; bad by the time it is chosen.
        const int item = itemDelMenu ("Malo");
        const auto antes = valores();
        const auto nombreAntes = editor->selectorDePresets().nombre();
        // If the menu leaves the file out there is no item to choose, so the load is asked for
        // directly with an entry for the same path. Either way the refusal itself is tested.
        if (item != 0)
            editor->elegirEnPresets (item);
        else
            editor->cargarPreset ({ { "Malo", {}, false }, -1, archivo });
        EXPECT_EQ (valores(), antes) << c.que;
        EXPECT_EQ (editor->selectorDePresets().nombre(), nombreAntes) << c.que;
        EXPECT_TRUE (editor->avisoDePresets().texto().contains (presets::mensaje (c.fallo))) << c.que;
        // Clears the path for the next case: mkfifo fails where something already exists, and
        // create() would leave an old file's content as it was.
        archivo.deleteFile();
    }
}

TEST_F (PresetsVentanaTest, ANameThatCannotBeSavedChangesNothingAndTheFieldSaysWhy)
{
    struct Caso
    {
        const char* nombre;
        presets::Fallo fallo;
    };
    // Blank names, path separators of both kinds, parent folders, a device name reserved on
    // Windows and a control character. None of the cases depends on the platform, so a name
    // refused on one is refused on all.
    const Caso casos[] = {
        { "", presets::Fallo::nombreVacio },
        { "   ", presets::Fallo::nombreVacio },
        { "a/b", presets::Fallo::nombreNoValido },
        { "..", presets::Fallo::nombreNoValido },
        { "../fuera", presets::Fallo::nombreNoValido },
        { "a\\b", presets::Fallo::nombreNoValido },
        { "CON", presets::Fallo::nombreNoValido },
        { "tab\there", presets::Fallo::nombreNoValido },
    };
    for (const auto& c : casos)
    {
        // The refused name leaves the field open with the reason as its text, which is what
        // guardar returns.
        EXPECT_EQ (guardar (c.nombre), presets::mensaje (c.fallo)) << c.nombre;
        EXPECT_TRUE (SondaEditor::campo (*editor).avisando());
        // Closed by hand so that the next case again starts from the menu with no field open.
        SondaEditor::campo (*editor).cerrar();
    }
    // Folders count too, so "a/b" must not have left a folder "a" behind.
    EXPECT_EQ (carpeta.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (carpeta.getParentDirectory().getChildFile ("fuera.fervox").exists());

    // A folder that cannot be written: a file stands where it should be.
    const auto bloqueada = carpeta.getChildFile ("no-es-carpeta");
    bloqueada.replaceWithText ("x");
    // No folder can be created below a regular file, whoever runs the test; a folder with its
    // permissions removed would still be writable by root.
    editor->carpetaPresets = bloqueada.getChildFile ("Presets");
    EXPECT_EQ (guardar ("Bien"), presets::mensaje (presets::Fallo::noSePuedeEscribir));
}

// The window's menus need a display: these run on a virtual X server (VentanaTecladoXvfb).
class PresetsVentanaXvfb : public PresetsVentanaTest
{
public:
    void SetUp() override
    {
        // An unset DISPLAY and an empty one both mean there is no server. Skipping in SetUp keeps
        // the test's body from running.
        const char* pantalla = std::getenv ("DISPLAY");
        if (pantalla == nullptr || *pantalla == '\0')
            GTEST_SKIP() << "no X server (run as VentanaTecladoXvfb)";
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        esperar();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skip as well, when the window was never put on the
        // desktop. Menus are dismissed first and the loop is run, so that they have closed before
        // their window goes.
        juce::PopupMenu::dismissAllActiveMenus();
        esperar();
        editor->removeFromDesktop();
    }
};

TEST_F (PresetsVentanaXvfb, ANameTakenIsAskedAboutBeforeItIsReplaced)
{
    ASSERT_EQ (guardar ("Bajo"), "");
    const auto archivo = carpeta.getChildFile ("Bajo.fervox");
    juce::MemoryBlock primero;
    archivo.loadFileAsData (primero);
    // Makes the setting in use differ from the saved file, so that keeping it and replacing it
    // give different bytes.
    poner (id::drive, 3.0f);

    // The question is the window's own menu; Escape leaves the file as it was.
    EXPECT_EQ (guardar ("Bajo"), "");
    // Index 0 is the modal component in front, here the menu that asks. Keys are handed straight
    // to it, so the test does not depend on which window has the keyboard.
    auto* pregunta = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (pregunta, nullptr) << "a menu asks before replacing";
    pregunta->keyPressed (KeyPress (KeyPress::escapeKey));
    esperar();
    juce::MemoryBlock ahora;
    archivo.loadFileAsData (ahora);
    EXPECT_EQ (ahora, primero);

    // Down to "Reemplazarlo" and Return: the file now holds the setting in use.
    EXPECT_EQ (guardar ("Bajo"), "");
    pregunta = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (pregunta, nullptr);
    pregunta->keyPressed (KeyPress (KeyPress::downKey));
    pregunta->keyPressed (KeyPress (KeyPress::returnKey));
    esperar();
    ahora.reset(); // loading adds to what a block holds
    archivo.loadFileAsData (ahora);
    juce::MemoryBlock estado;
    procesador.getStateInformation (estado);
    EXPECT_EQ (ahora, estado);
    EXPECT_FALSE (editor->selectorDePresets().modificado());
}

TEST_F (PresetsVentanaTest, ABSwitchesAsOneGesturePerChangedParameterAndCopies)
{
    auto& ab = editor->selectorDeAB();
    poner (id::drive, 20.0f); // A
    clic (ab);
    EXPECT_TRUE (ab.activaB());
    EXPECT_NEAR (valor (id::drive), 12.0f, tolerancia) << "B starts at the defaults";
    // B gets the same drive as A, leaving "caracter" (90 on B, 55 on A) as the only difference
    // between the two.
    poner (id::drive, 20.0f);

    poner (id::caracter, 90.0f); // B
    // The views are made once all the values are in place, so they count only the gestures of the
    // switch. One per parameter also catches gestures on those that should stay silent, drive
    // among them.
    std::map<std::string, std::unique_ptr<banco::VistaHost>> vistas;
    for (const auto& fila : fervox::tablaParametros)
        vistas[fila.id] = std::make_unique<banco::VistaHost> (*procesador.parametros.getParameter (fila.id));
    clic (ab);
    EXPECT_FALSE (ab.activaB());
    EXPECT_NEAR (valor (id::caracter), 55.0f, tolerancia);
    for (const auto& [parametro, vista] : vistas)
        EXPECT_EQ (vista->gestos(), parametro == id::caracter ? 1 : 0) << parametro;

    // Copied while A is in use, so nothing is heard at once; the switch after it must find 55 on B
    // instead of the 90 set there before.
    editor->elegirEnPresets (itemDelMenu ("Copiar A → B"));
    clic (ab);
    EXPECT_TRUE (ab.activaB());
    EXPECT_NEAR (valor (id::caracter), 55.0f, tolerancia) << "B is now a copy of A";
    EXPECT_NE (itemDelMenu ("Copiar B → A"), 0) << "the copy goes from the one in use";
}

TEST_F (PresetsVentanaTest, PresetsAndABAreUndoneAndRedoneAsStepsTheHostHears)
{
    auto& ab = editor->selectorDeAB();
    auto& historial = editor->historialDeCambios();
    // The key is sent through the Component base, whose keyPressed is public and virtual, and so
    // reaches the editor. The command modifier is Ctrl on Windows and Linux and Cmd on macOS.
    const auto ctrlZ = [this]
    { static_cast<juce::Component&> (*editor).keyPressed (KeyPress ('z', juce::ModifierKeys::commandModifier, 0)); };
    const auto ctrlY = [this]
    { static_cast<juce::Component&> (*editor).keyPressed (KeyPress ('y', juce::ModifierKeys::commandModifier, 0)); };

    poner (id::drive, 20.0f);                            // from the host: no step
    clic (editor->selectorDePresets().botonSiguiente()); // the second factory preset
    const auto segundo = valores();
    clic (ab);
    // Makes B differ from A, so that the copy that follows changes A and undoing it has something
    // to restore.
    poner (id::salida, -6.0f);
    editor->elegirEnPresets (itemDelMenu ("Copiar B → A"));
    // The preset, the switch and the copy make three; the two changes from the host add none.
    ASSERT_EQ (historial.pasosAtras(), 3);

    ctrlZ(); // the copy
    ctrlZ(); // the switch: back on A, as the preset left it
    EXPECT_FALSE (ab.activaB());
    // Holds only if undoing the copy gave A its own values back; otherwise A would still carry B's
    // -6 output.
    EXPECT_EQ (valores(), segundo);
    ctrlZ(); // the preset: the setting before it, and its name
    EXPECT_NEAR (valor (id::drive), 20.0f, tolerancia);
    EXPECT_EQ (editor->selectorDePresets().nombre(), "Defecto");
    // Drive is back at 20 while the preset named has 12, so the mark must return along with the
    // name.
    EXPECT_TRUE (editor->selectorDePresets().modificado());

    // Created after the undos, so that it counts only what the redo sends.
    banco::VistaHost vista (*procesador.parametros.getParameter (id::caracter));
    ctrlY();
    EXPECT_EQ (valores(), segundo);
    EXPECT_EQ (vista.gestos(), 1) << "a redone preset reaches the host as an ordinary change";
    ctrlY();
    EXPECT_TRUE (ab.activaB());
    // This value came from the host and was never a step of its own, yet redoing the switch must
    // bring it back with B.
    EXPECT_NEAR (valor (id::salida), -6.0f, tolerancia);
}
} // namespace
