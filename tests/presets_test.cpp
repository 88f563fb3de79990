// The user's presets as files: written, listed by group, read back as the
// plug-in's restore reads a block, and every hostile file and name refused with
// its reason, changing nothing; and the factory presets' table.

#include "Banco.h"
#include "processor/BibliotecaPresets.h"
#include "processor/Parametros.h"
#include "processor/PresetsFabrica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#if JUCE_LINUX
#include <sys/stat.h>
#endif

namespace
{
namespace id = fervox::idParam;
namespace presets = fervox::presets;
using presets::Fallo;

// Google Test builds a new fixture object for each TEST_F, so every test works in its own folder
// and cannot see what another saved. The destructor also runs after a failed ASSERT, which only
// returns from the test body, so the folder goes then too.
class PresetsTest : public ::testing::Test
{
public:
    // Members are initialised before the constructor body runs, so carpeta already holds its path
    // here although it is declared further down.
    PresetsTest() { carpeta.createDirectory(); }
    ~PresetsTest() override { carpeta.deleteRecursively(); }

    // A state block as the plug-in saves it, at some settings.
    juce::MemoryBlock bloque (float drive, float caracter, float calidad = 4.0f)
    {
        // A new processor for each block keeps settings from carrying over between blocks, and
        // taking the bytes from getStateInformation ties the tests to the format the plug-in
        // really saves.
        Procesador p;
        banco::fijar (p, id::drive, drive);
        banco::fijar (p, id::caracter, caracter);
        banco::fijar (p, id::calidad, calidad);
        juce::MemoryBlock b;
        p.getStateInformation (b);
        return b;
    }

    // This only picks a name not yet in use, so runs side by side do not normally share a folder;
    // nothing exists on disk until the constructor creates it.
    const juce::File carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("fervox-presets", {}, false);
};

TEST_F (PresetsTest, SavedPresetsAreListedByGroupAndReadBackWithoutTheMachinesSettings)
{
    // guardar returns an optional reason for failure, so an empty result means the preset was
    // saved and ASSERT_FALSE is the check for success. An empty group puts the file directly in
    // carpeta.
    ASSERT_FALSE (presets::guardar (carpeta, {}, "Bajo sucio", bloque (18.0f, 75.0f, 16.0f), false));
    ASSERT_FALSE (presets::guardar (carpeta, {}, juce::String::fromUTF8 ("ápice"), bloque (3.0f, 12.0f), false));
    ASSERT_FALSE (presets::guardar (carpeta, "Voces", "Aire", bloque (6.0f, 43.0f), false));
    ASSERT_FALSE (presets::guardar (carpeta, "Baterias", "Pegada", bloque (24.0f, 94.0f), false));
    // Not presets: another extension, and a file at a third level.
    carpeta.getChildFile ("notas.txt").replaceWithText ("x");
    // create() makes the missing parent folders as well. The extension is right, so only the depth
    // can keep this file out of the list.
    carpeta.getChildFile ("Voces/Mas/Hondo.fervox").create();

    std::vector<juce::String> vistos;
    for (const auto& p : presets::listar (carpeta))
        vistos.push_back (p.grupo + "/" + p.nombre);
    // The order is not that of saving: presets without a group come first, then the groups by
    // name. "ápice" must come before "Bajo sucio", which a plain comparison of character codes
    // would reverse, as á has a higher code than B.
    EXPECT_EQ (vistos, (std::vector<juce::String> { juce::String::fromUTF8 ("/ápice"), "/Bajo sucio", "Baterias/Pegada",
                                                    "Voces/Aire" }));

    const auto leido = presets::leer (carpeta.getChildFile ("Bajo sucio.fervox"));
    ASSERT_TRUE (leido.valores.has_value());
    EXPECT_FLOAT_EQ (leido.valores->at (id::drive), 18.0f);
    EXPECT_FLOAT_EQ (leido.valores->at (id::caracter), 75.0f);
    EXPECT_EQ (leido.valores->count (id::calidad), 0u); // the machine's, left as it is
    EXPECT_EQ (leido.valores->count (id::exportacion), 0u);
    // The exact size catches any further key that the two checks above do not name.
    EXPECT_EQ (leido.valores->size(), 6u);
}

TEST_F (PresetsTest, ANameTakenIsReplacedOnlyWhenAskedAndABadPlaceIsSaid)
{
    const auto archivo = carpeta.getChildFile ("Uno.fervox");
    ASSERT_FALSE (presets::guardar (carpeta, {}, "Uno", bloque (5.0f, 20.0f), false));
    const auto antes = archivo.loadFileAsString();
    // The second block has a drive of 9 against the first one's 5, so an overwrite would show in
    // the comparison below.
    EXPECT_EQ (presets::guardar (carpeta, {}, "Uno", bloque (9.0f, 20.0f), false), Fallo::yaExiste);
    EXPECT_EQ (archivo.loadFileAsString(), antes);
    EXPECT_FALSE (presets::guardar (carpeta, {}, "Uno", bloque (9.0f, 20.0f), true));
    EXPECT_FLOAT_EQ (presets::leer (archivo).valores->at (id::drive), 9.0f);

    // A folder that cannot be made: a file stands where it would go.
    carpeta.getChildFile ("Ocupado").replaceWithText ("x");
    // The two calls meet the same obstacle at different levels: first the group's folder is
    // blocked by a file, then the presets folder itself is one.
    EXPECT_EQ (presets::guardar (carpeta, "Ocupado", "Dos", bloque (5.0f, 20.0f), false), Fallo::noSePuedeEscribir);
    EXPECT_EQ (presets::guardar (carpeta.getChildFile ("Ocupado"), {}, "Dos", bloque (5.0f, 20.0f), false),
               Fallo::noSePuedeEscribir);
}

TEST_F (PresetsTest, NamesThatCannotBeAFilesNameAnywhereAreRefused)
{
    struct Caso
    {
        const char* nombre;
        // Empty when the name is to be accepted.
        std::optional<Fallo> fallo;
    };
    // Several rows come in pairs that fix a limit: 64 characters pass and 65 do not; "com1" is
    // refused in either case of letters as a reserved device name, while "COM10" is not one.
    // "nul.txt" shows that an extension does not free a reserved name.
    const Caso casos[] = {
        { "Bajo sucio", std::nullopt },
        { "Cálido 2", std::nullopt },
        { "x", std::nullopt },
        { "", Fallo::nombreVacio },
        { "a/b", Fallo::nombreNoValido },
        { "a\\b", Fallo::nombreNoValido },
        { "..", Fallo::nombreNoValido },
        { ".", Fallo::nombreNoValido },
        { "../fuera", Fallo::nombreNoValido },
        { "a..b", Fallo::nombreNoValido },
        { "punto.", Fallo::nombreNoValido },
        { " espacio", Fallo::nombreNoValido },
        { "espacio ", Fallo::nombreNoValido },
        { "dos:puntos", Fallo::nombreNoValido },
        { "CON", Fallo::nombreNoValido },
        { "nul.txt", Fallo::nombreNoValido },
        { "com1", Fallo::nombreNoValido },
        { "COM10", std::nullopt },
        { "tab\there", Fallo::nombreNoValido },
        { "1234567890123456789012345678901234567890123456789012345678901234", std::nullopt },
        { "12345678901234567890123456789012345678901234567890123456789012345", Fallo::nombreNoValido },
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.nombre);
        const auto nombre = juce::String::fromUTF8 (caso.nombre);
        EXPECT_EQ (presets::revisarNombre (nombre), caso.fallo);
        // Saving under a refused name, or in a refused group, writes nothing at all.
        const auto f = presets::guardar (carpeta, {}, nombre, bloque (5.0f, 20.0f), false);
        // The accepted names all differ, so none of them can fail here with yaExiste, even though
        // the folder is shared by the whole loop.
        EXPECT_EQ (f, caso.fallo);
        // The empty name is left out because an empty group is valid: it means the presets folder
        // itself.
        if (caso.fallo && nombre.isNotEmpty())
        {
            EXPECT_EQ (presets::guardar (carpeta, nombre, "Bien", bloque (5.0f, 20.0f), false), caso.fallo);
        }
        // Joined to the folder unchecked, "../fuera" would land beside carpeta, in its parent.
        EXPECT_FALSE (carpeta.getParentDirectory().getChildFile ("fuera.fervox").exists());
    }
}

// Hostile files: each refused with its reason, and nothing read.
TEST_F (PresetsTest, EveryHostileFileIsRefusedWithItsReason)
{
    const auto bueno = bloque (12.0f, 55.0f);
    auto cortado = bueno;
    // Shrinking keeps the leading half, so the block still begins as a good one does and only its
    // end is missing.
    cortado.setSize (bueno.getSize() / 2);
    juce::MemoryBlock ajenoXml;
    {
        // Properly wrapped in JUCE's binary format and with a familiar attribute name, so it is
        // the root tag that marks it as foreign.
        juce::XmlElement otro ("OTRO");
        otro.setAttribute ("drive", 30);
        juce::AudioProcessor::copyXmlToBinary (otro, ajenoXml);
    }
    juce::MemoryBlock sinParametros;
    {
        juce::XmlElement nuestro ("FERVOX808");
        juce::AudioProcessor::copyXmlToBinary (nuestro, sinParametros);
    }
    // One byte over the limit, with a good block at the start and zeros after it: the size has to
    // be the reason given, not the content.
    juce::MemoryBlock enorme (presets::tamanoMaximo + 1, true);
    enorme.copyFrom (bueno.getData(), 0, bueno.getSize());
    juce::MemoryBlock azar (4096);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random (808).fillBitsRandomly (azar.getData(), azar.getSize());

    struct Caso
    {
        const char* que;
        // Puts the hostile thing at the given path, or leaves the path empty for the missing file.
        std::function<void (const juce::File&)> hacer;
        Fallo fallo;
    };
    // The inner lambda captures the block by value, so each row owns its copy of the bytes.
    auto con = [] (const juce::MemoryBlock& b)
    { return [b] (const juce::File& f) { f.replaceWithData (b.getData(), b.getSize()); }; };
    // A file of no bytes has its own reason, apart from content that is not ours. The pipe matters
    // for more than its reason: an ordinary open for reading waits until a writer appears, so a
    // reader that did not turn it away first would hang the test.
    const Caso casos[] = {
        { "empty", [] (const juce::File& f) { f.create(); }, Fallo::vacio },
        { "random bytes", con (azar), Fallo::ajeno },
        { "cut in half", con (cortado), Fallo::ajeno },
        { "another plug-in's block", con (ajenoXml), Fallo::ajeno },
        { "ours with no parameter", con (sinParametros), Fallo::ajeno },
        { "text", [] (const juce::File& f) { f.replaceWithText ("drive=30\n"); }, Fallo::ajeno },
        { "enormous", con (enorme), Fallo::enorme },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); }, Fallo::noSePuedeLeer },
        { "missing", [] (const juce::File&) {}, Fallo::noSePuedeLeer },
#if JUCE_LINUX
        { "a pipe", [] (const juce::File& f) { mkfifo (f.getFullPathName().toRawUTF8(), 0600); },
          Fallo::noSePuedeLeer },
#endif
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.que);
        // Every case gets the presets' extension, so the listing at the end cannot leave out the
        // folder or the pipe by name alone.
        const auto f = carpeta.getChildFile (juce::String (caso.que) + ".fervox");
        caso.hacer (f);
        const auto leido = presets::leer (f);
        EXPECT_FALSE (leido.valores.has_value());
        EXPECT_EQ (leido.fallo, caso.fallo);
        EXPECT_TRUE (presets::mensaje (leido.fallo).isNotEmpty());
    }
    // Only real files are listed: the folder and the pipe are not presets.
    for (const auto& p : presets::listar (carpeta))
        EXPECT_TRUE (p.archivo.existsAsFile() && !p.archivo.isDirectory()) << p.nombre;
}

// The factory presets' table, which the window's menu and the LV2 bundle's
// presets.ttl are both made from (the host tests hold the bundle to it).
TEST (PresetsDeFabrica, EachHasItsOwnNameAndFragmentAndSetsOnlySoundParametersOnTheirSteps)
{
    // Serves twice below: as the parameters a preset may name, and as the exact set that valoresDe
    // must return.
    const std::set<std::string> delSonido { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo };
    // The default and the characters first, under the fragments hosts' sessions name.
    ASSERT_GE (presets::numDeFabrica, 1 + fervox::numCaracteres);
    EXPECT_STREQ (presets::deFabrica[0].ascii, "defecto");
    EXPECT_STREQ (presets::deFabrica[0].nombre, "Defecto");
    // With no values of its own, this preset is made wholly of the parameters' defaults.
    EXPECT_EQ (presets::deFabrica[0].numValores, 0);
    for (int k = 0; k < fervox::numCaracteres; ++k)
    {
        // Entry 0 is the default, so character k stands at 1 + k.
        const auto& p = presets::deFabrica[1 + k];
        EXPECT_STREQ (p.ascii, fervox::caracteres[k].ascii);
        EXPECT_STREQ (p.nombre, fervox::caracteres[k].nombre);
        EXPECT_EQ (presets::valoresDe (p).at (id::caracter), fervox::caracteres[k].valor);
    }

    std::set<std::string> fragmentos;
    std::set<juce::String> nombres;
    std::vector<presets::Valores> sonidos;
    for (int k = 0; k < presets::numDeFabrica; ++k)
    {
        const auto& p = presets::deFabrica[k];
        SCOPED_TRACE (p.ascii);
        const std::string ascii = p.ascii;
        EXPECT_TRUE (!ascii.empty() &&
                     ascii.find_first_not_of ("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos);
        EXPECT_TRUE (fragmentos.insert (ascii).second) << "a fragment twice";
        const auto nombre = juce::String::fromUTF8 (p.nombre);
        EXPECT_FALSE (presets::revisarNombre (nombre));
        // length() counts characters, not UTF-8 bytes, so an accented letter counts as one.
        EXPECT_LE (nombre.length(), 18) << "too long for the window's header";
        // Compared in lower case, so two names that differ only in capitals count as the same.
        EXPECT_TRUE (nombres.insert (nombre.toLowerCase()).second) << "a name twice";

        std::set<std::string> nombrados;
        for (int v = 0; v < p.numValores; ++v)
        {
            const auto& [idValor, valor] = p.valores[v];
            SCOPED_TRACE (idValor);
            // An ASSERT, not an EXPECT, because the lookup just below is dereferenced and must not
            // be reached with an unknown id.
            ASSERT_EQ (delSonido.count (idValor), 1u) << "not a sound parameter";
            EXPECT_TRUE (nombrados.insert (idValor).second) << "set twice";
            const auto& d = *fervox::buscarParametro (idValor);
            EXPECT_GE (valor, d.minimo);
            EXPECT_LE (valor, d.maximo);
            // Counts steps from the minimum, which should come out whole. With a minimum of 0 and
            // a step of 0.1, for example, 0.3 gives about 3 and passes, while 0.35 gives 3.5, half
            // a step from the nearest whole number. The tolerance absorbs floating-point rounding.
            const double pasos = (valor - d.minimo) / d.paso;
            EXPECT_NEAR (pasos, std::round (pasos), 1.0e-3) << "off its step";
            // valoresDe fills in defaults by itself, so naming one would be redundant.
            EXPECT_NE (valor, d.defecto) << "a default named";
        }

        // All six: the preset's own values and the defaults for the rest.
        const auto valores = presets::valoresDe (p);
        std::set<std::string> ids;
        for (const auto& [idValor, valor] : valores)
        {
            ids.insert (idValor);
            if (!nombrados.count (idValor))
            {
                EXPECT_EQ (valor, fervox::buscarParametro (idValor)->defecto) << idValor;
            }
        }
        // Comparing whole sets catches a missing parameter as well as an extra one.
        EXPECT_EQ (ids, delSonido);
        // Compares the completed values with those of every earlier preset, so two entries that
        // list different things but end up equal are caught. The default preset is the first one
        // stored, so a later one that changes nothing fails too.
        EXPECT_EQ (std::count (sonidos.begin(), sonidos.end(), valores), 0) << "sounds as another does";
        sonidos.push_back (valores);
    }
}
} // namespace
