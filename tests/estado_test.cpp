/*
 * Checks that a plug-in's saved state can be written, read back and refused without losing what
 * the instance held. Helpers build XML text, envolver wraps it into a binary block, restaurar
 * hands the block to a Procesador, and the parameters are then read back as six floats. Several
 * tests first move every parameter off its default, so a restore that did nothing, or only half
 * its work, shows. Later tests compare the number reader with the framework's, bit for bit, and
 * push the block reader to its limits of nesting, size and syntax. The tests share only constants
 * and helpers, so none depends on another having run.
 */
#include "Banco.h"
#include "Envoltorio.h"
#include "EstadosHostiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
namespace id = fervox::idParam;

// The exact text a fresh instance saves, so a change in order, spacing or number format fails the
// test that uses it. The top-level parameters run alphabetically by id, while those inside AB
// follow the order of ids below. calidad and exportacion appear only at the top level. Of the two
// settings, B alone carries VALORES, because A is the active one.
const char* const textoDefecto =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <FERVOX808><PARAM id=\"calidad\" value=\"4.0\"/>"
    "<PARAM id=\"caracter\" value=\"55.0\"/><PARAM id=\"compensar\" value=\"1.0\"/><PARAM id=\"drive\" "
    "value=\"12.0\"/><PARAM id=\"exportacion\" value=\"0.0\"/><PARAM id=\"mezcla\" value=\"100.0\"/>"
    "<PARAM id=\"salida\" value=\"0.0\"/><PARAM id=\"techo\" value=\"1.0\"/>"
    // A and B, both the factory's "Defecto": what it set, and B's values too.
    "<AB activa=\"A\"><AJUSTE letra=\"A\" preset=\"Defecto\" grupo=\"\" fabrica=\"1\" tocado=\"0\"><REFERENCIA>"
    "<PARAM id=\"drive\" value=\"12.0\"/><PARAM id=\"caracter\" value=\"55.0\"/><PARAM id=\"mezcla\" value=\"100.0\"/>"
    "<PARAM id=\"salida\" value=\"0.0\"/><PARAM id=\"compensar\" value=\"1.0\"/><PARAM id=\"techo\" value=\"1.0\"/>"
    "</REFERENCIA></AJUSTE><AJUSTE letra=\"B\" preset=\"Defecto\" grupo=\"\" fabrica=\"1\" tocado=\"0\"><VALORES>"
    "<PARAM id=\"drive\" value=\"12.0\"/><PARAM id=\"caracter\" value=\"55.0\"/><PARAM id=\"mezcla\" value=\"100.0\"/>"
    "<PARAM id=\"salida\" value=\"0.0\"/><PARAM id=\"compensar\" value=\"1.0\"/><PARAM id=\"techo\" value=\"1.0\"/>"
    "</VALORES><REFERENCIA>"
    "<PARAM id=\"drive\" value=\"12.0\"/><PARAM id=\"caracter\" value=\"55.0\"/><PARAM id=\"mezcla\" value=\"100.0\"/>"
    "<PARAM id=\"salida\" value=\"0.0\"/><PARAM id=\"compensar\" value=\"1.0\"/><PARAM id=\"techo\" value=\"1.0\"/>"
    "</REFERENCIA></AJUSTE></AB></FERVOX808>";

using envoltorio::envolver;

// Uses the same declaration and single space as textoDefecto. Nothing is escaped, which lets
// callers put malformed markup or invalid bytes in hijos.
std::string xmlCon (const std::string& raiz, const std::string& hijos)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + raiz + ">" + hijos + "</" + raiz + ">";
}

// Values of the six parameters that the tests compare, held by position: v[i] belongs to ids[i].
struct Valores
{
    float v[6];
    // Exact comparison with no tolerance, so the literals compared this way must be numbers the
    // parameters can hold unchanged after snapping to their interval.
    bool operator== (const Valores& o) const { return std::equal (v, v + 6, o.v); }
};

// This order is what gives each position in Valores its meaning. Reordering it means reordering
// otros, defectos and each row of expected values too.
const char* const ids[] = { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo };

Valores valores (Procesador& p)
{
    Valores r {};
    for (int i = 0; i < 6; ++i)
        r.v[i] = banco::leer (p, ids[i]);
    return r;
}

// Sets the parameters one after another, in the order of ids.
void fijarTodos (Procesador& p, const Valores& x)
{
    for (int i = 0; i < 6; ++i)
        banco::fijar (p, ids[i], x.v[i]);
}

void restaurar (Procesador& p, const juce::MemoryBlock& b)
{
    p.setStateInformation (b.getData(), (int) b.getSize());
}

// Differs from defectos in all six positions, so a parameter wrongly reset to its default, or
// wrongly left alone, shows up whichever one it is.
const Valores otros { { 21.7f, 88.0f, 35.0f, -7.5f, 0.0f, 0.0f } };
const Valores defectos { { 12.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } };

TEST (Estado, FreshInstanceWritesTheDefaultBlockByteForByte)
{
    Procesador p;
    juce::MemoryBlock b;
    b.append ("basura", 6); // the block is replaced, not appended to
    p.getStateInformation (b);

    const std::string texto = textoDefecto;
    // Nine bytes surround the text: four of magic number, four of length and a closing zero. This
    // is an ASSERT because the reads below index by that size and must not run on a shorter block.
    ASSERT_EQ (b.getSize(), texto.size() + 9);
    const auto* bytes = static_cast<const unsigned char*> (b.getData());
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length is stored low byte first: 1500 is 0x5DC, stored as DC 05 00 00, and 220 + 5 * 256
    // gives 1500 again. Each byte is widened to unsigned before its shift, since a plain unsigned
    // char would become a signed int and a high byte could then shift into the sign bit.
    const auto longitud = (std::uint32_t) bytes[4] | (std::uint32_t) bytes[5] << 8 | (std::uint32_t) bytes[6] << 16 |
                          (std::uint32_t) bytes[7] << 24;
    EXPECT_EQ (longitud, texto.size());
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 8, texto.size()), texto);
    // The terminator counts towards the block's size but not towards the declared length checked
    // above.
    EXPECT_EQ (bytes[b.getSize() - 1], 0);
}

TEST (Estado, RoundTripBringsBackAllSixParameters)
{
    Procesador p;
    fijarTodos (p, otros);
    juce::MemoryBlock guardado;
    p.getStateInformation (guardado);

    // Moves all six values away from what was saved. Otherwise a restore that did nothing would
    // still pass.
    fijarTodos (p, defectos);
    restaurar (p, guardado);
    EXPECT_TRUE (valores (p) == otros);

    Procesador otro; // another instance, as after reopening a project
    restaurar (otro, guardado);
    EXPECT_TRUE (valores (otro) == otros);
}

TEST (Estado, RejectedBlocksChangeNothing)
{
    // A drive of 3.0 is neither the default nor the value in otros, so if one of the blocks
    // carrying it were accepted, the comparison with otros would fail.
    const std::string hijos = "<PARAM id=\"drive\" value=\"3.0\"/>";
    const auto valido = envolver (xmlCon ("FERVOX808", hijos));
    struct Caso
    {
        const char* nombre;
        juce::MemoryBlock bloque;
    };
    // Each row spoils one thing. The eight-byte block is a header with no text after it. Among the
    // byte sequences, E2 82 is a three-byte character missing its last byte, C0 B2 is a two-byte
    // spelling of the digit 2, and ED A0 80 would decode to the surrogate U+D800. The vector is
    // not const because one more row is added below.
    std::vector<Caso> casos = {
        { "another root element", envolver (xmlCon ("OTROPLUGIN", hijos)) },
        { "eight bytes", juce::MemoryBlock (valido.getData(), 8) },
        { "declared length 0", envolver (xmlCon ("FERVOX808", hijos), 0) },
        { "negative declared length", envolver (xmlCon ("FERVOX808", hijos), -5) },
        { "not XML", envolver ("esto no es XML") },
        { "text that is not UTF-8", envolver (xmlCon ("FERVOX808", "<PARAM id=\"drive\" value=\"5\xb5.0\"/>")) },
        { "a processing instruction inside the tree, followed by text",
          envolver (xmlCon ("FERVOX808", "<PARAM id=\"drive\" value=\"3.0\"/><?x?> texto")) },
        { "an attribute twice on one element",
          envolver (xmlCon ("FERVOX808", "<PARAM id=\"drive\" value=\"3.0\" value=\"5.0\"/>")) },
        { "text cut inside a UTF-8 sequence", envolver (xmlCon ("FERVOX808", hijos) + "\xe2\x82") },
        { "an overlong UTF-8 form in a name", envolver (xmlCon ("FERVOX808", hijos + "<X\xc0\xb2 a=\"1\"/>")) },
        { "a surrogate in UTF-8", envolver (xmlCon ("FERVOX808", hijos + "<X a=\"\xed\xa0\x80\"/>")) },
        { "empty", juce::MemoryBlock() },
    };
    // Works on a copy and changes only its first byte, so nothing but the magic number can be the
    // reason for the refusal.
    auto sinMagia = valido;
    static_cast<char*> (sinMagia.getData())[0] = 'X';
    casos.push_back ({ "wrong magic number", sinMagia });

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        // A new instance for each row, so a block that does get through cannot affect the rows
        // after it.
        Procesador p;
        fijarTodos (p, otros);
        restaurar (p, c.bloque);
        EXPECT_TRUE (valores (p) == otros);
    }
}

TEST (Estado, AcceptedBlocksAreReadAsTheFrameworkReadsThem)
{
    // Each case restores over non-default values; missing parameters return
    // to their defaults, values are limited and snapped like host values.
    struct Caso
    {
        const char* nombre;
        juce::MemoryBlock bloque;
        Valores esperados;
    };
    // Neither argument is escaped, so the value reaches the reader exactly as the row spells it.
    const auto param = [] (const char* idParam, const char* valor)
    { return std::string ("<PARAM id=\"") + idParam + "\" value=\"" + valor + "\"/>"; };
    const auto soloDrive = xmlCon ("FERVOX808", param ("drive", "20.0"));
    std::string megabyteDeExponentes = "1"; // reads as 1e5
    for (int i = 0; i < 500000; ++i)
        megabyteDeExponentes += "e5";
    // The last exponent is larger than an int can hold. The number ends at the second "e", so none
    // of this tail may count: the text reads as 100000, which drive limits to 30.
    megabyteDeExponentes += "e12345678901";
    // Expected values follow the order of ids. In the out-of-range row, 50 stops at drive's
    // maximum of 30, 42.6 snaps to 43, -3.26 to -3.3 and -20 rises to 0, while the absent
    // compensar returns to 1. "nan" counts as 0, whereas infinities go to the end of the range on
    // their side. The ARAM row expects drive at 0 and not at its default of 12, because a child is
    // matched by its id, whatever its element is called. A declared length beyond the data is
    // accepted, unlike a zero or negative one.
    const std::vector<Caso> casos = {
        { "only drive", envolver (soloDrive), { { 20.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
        { "lower-case root",
          envolver (xmlCon ("fervox808", param ("drive", "20.0"))),
          { { 20.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
        { "out of range and off the interval",
          envolver (xmlCon ("FERVOX808", param ("drive", "50.0") + param ("caracter", "42.6") +
                                             param ("salida", "-3.26") + param ("mezcla", "-20") +
                                             param ("techo", "0.0"))),
          { { 30.0f, 43.0f, 0.0f, -3.3f, 1.0f, 0.0f } } },
        { "text that is not a number reads as 0",
          envolver (xmlCon ("FERVOX808", param ("drive", "mucho"))),
          { { 0.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
        { "declared length beyond the data",
          envolver (soloDrive, 100000),
          { { 20.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
        { "non-finite values",
          envolver (xmlCon ("FERVOX808", param ("drive", "nan") + param ("salida", "inf") + param ("mezcla", "-inf") +
                                             param ("caracter", "1e999"))),
          { { 0.0f, 100.0f, 0.0f, 12.0f, 1.0f, 1.0f } } },
        { "non-finite value under another element name",
          envolver (xmlCon ("FERVOX808", "<ARAM id=\"drive\" value=\"nan\"/>" + param ("salida", "inf") +
                                             param ("mezcla", "-inf") + param ("caracter", "1e999"))),
          { { 0.0f, 100.0f, 0.0f, 12.0f, 1.0f, 1.0f } } },
        { "exponents too long for an int",
          envolver (xmlCon ("FERVOX808", param ("drive", "1e30000000000") + param ("salida", "-1e3022222222222222222") +
                                             param ("mezcla", "5e0000000000000000000001") +
                                             param ("caracter", "7e-99999999999999"))),
          { { 30.0f, 0.0f, 50.0f, -24.0f, 1.0f, 1.0f } } },
        { "a value of a megabyte, every other byte an exponent",
          envolver (xmlCon ("FERVOX808", param ("drive", megabyteDeExponentes.c_str()))),
          { { 30.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
        { "a PARAM without a value",
          envolver (xmlCon ("FERVOX808", "<PARAM id=\"salida\"/>")),
          { { 12.0f, 55.0f, 100.0f, 0.0f, 1.0f, 1.0f } } },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p;
        fijarTodos (p, otros);
        restaurar (p, c.bloque);
        const auto v = valores (p);
        // Compared one by one with a small tolerance, since limiting and snapping may leave
        // rounding in the last digits. The message names the parameter that failed.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (v.v[i], c.esperados.v[i], 1e-4f) << ids[i];
    }
}

TEST (Estado, SavingWritesWhatEachParameterHolds)
{
    // Text that reads as the value a parameter already holds leaves it
    // untouched, and the parameter state then keeps that text as it came; the
    // next save must write the parameter's value all the same.
    Procesador p;
    banco::fijar (p, id::caracter, 5.0f);
    juce::MemoryBlock b;
    p.getStateInformation (b); // a host saves now and then: nothing is left pending
    // The leading space and extra zeros spell the value already held, so the restore changes no
    // parameter. The save must then give "5.0" and not echo " 5.000".
    restaurar (p, envolver (xmlCon ("FERVOX808", "<PARAM id=\"caracter\" value=\" 5.000\"/>")));
    ASSERT_EQ (banco::leer (p, id::caracter), 5.0f);

    p.getStateInformation (b);
    const auto xml = Procesador::getXmlFromBinary (b.getData(), (int) b.getSize());
    // ASSERT leaves the test here when the block cannot be decoded, before the null pointer is
    // used below.
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "caracter")->getStringAttribute ("value"), "5.0");
}

TEST (Estado, SavingAfterAPartialRestoreWritesEveryParameterAndKeepsForeignData)
{
    Procesador p;
    restaurar (p, envolver (xmlCon ("FERVOX808", "<PARAM id=\"drive\" value=\"20.0\"/><EXTRA nota=\"hola\"/>")));
    juce::MemoryBlock b;
    p.getStateInformation (b);
    const auto xml = Procesador::getXmlFromBinary (b.getData(), (int) b.getSize());
    ASSERT_NE (xml, nullptr);

    juce::StringArray orden;
    // An attribute that is missing reads as an empty string, so id and nota can simply be joined:
    // the foreign child gives "EXTRA:hola" and AB gives "AB:".
    for (auto* hijo : xml->getChildIterator())
        orden.add (hijo->getTagName() + ":" + hijo->getStringAttribute ("id") + hijo->getStringAttribute ("nota"));
    // Children that came with the restored block keep their places at the front. The parameters it
    // lacked follow in alphabetical order, and AB closes the list.
    EXPECT_EQ (orden.joinIntoString (","),
               "PARAM:drive,EXTRA:hola,PARAM:calidad,PARAM:caracter,PARAM:compensar,PARAM:exportacion,PARAM:mezcla,"
               "PARAM:salida,PARAM:techo,AB:");
}
TEST (Estado, ValuesAreReadAsTheFrameworkReadsTheirText)
{
    // Wherever the framework can read a text (no exponent longer than an int
    // holds), leerValor must find its very number, the sign of a zero
    // included, "nan" aside. Texts are made of the pieces a number has, with
    // the framework's quirks at their edges: 18 significant digits, zeros of
    // the fraction counted as such, the exponent's bounds, a long integer part.
    // The reference is the framework's reader as it reads on Linux and
    // elsewhere; under mingw the framework parses doubles its own other way
    // (it says so: the last digit may be wrong), which takes "0e310" for 0
    // where the others say infinity. leerValor reads the same everywhere, so
    // that a project reopens alike on every system, and is held to the first.
#if JUCE_MINGW
    GTEST_SKIP() << "the framework reads numbers another way under mingw";
#endif
    // The expected value: the framework's own reading, with NaN turned into 0 as leerValor does.
    const auto comoElMarco = [] (const std::string& texto)
    {
        const auto v = juce::String::fromUTF8 (texto.data(), (int) texto.size()).getDoubleValue();
        return std::isnan (v) ? 0.0 : v;
    };
    // Compares representations because == treats 0.0 and -0.0 as equal, and the sign of a zero
    // must match here.
    const auto bits = [] (double v)
    {
        std::uint64_t b;
        std::memcpy (&b, &v, sizeof b);
        return b;
    };
    // The last two are not ASCII: an em space (U+2003) and a no-break space (U+00A0), both in
    // UTF-8.
    const std::string espacios[] = { "", " ", "\t \n", "\xe2\x80\x83", "\xc2\xa0" };
    const std::string signos[] = { "", "-", "+", "-+", "--" };
    // Digit strings of 18 and 19 figures sit on either side of the limit on significant digits.
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so it tests rounding. Four
    // hundred nines exceed the largest double with no exponent at all. "nano", "in" and "mucho"
    // are words that begin like a special value, stop short of one or have nothing to do with one.
    const std::string cuerpos[] = {
        "0",
        "00",
        "12",
        "7.",
        ".5",
        ".",
        "3.25",
        "0.0",
        "000.000125",
        "123456789012345678",
        "1234567890123456789",
        "12345678901234567891.5",
        "0.000000000000000000001",
        "9007199254740993",
        "0.1000000000000000055511151231257827",
        "1797693134862315708145274237317043567981",
        std::string (400, '9'),
        std::string (25618, '1'),
        std::string (25700, '3'),
        "nan",
        "NaN",
        "nano",
        "inf",
        "INFINITY",
        "in",
        "mucho",
        "",
    };
    // The values crowd around the limits of a double, near 1e308 at the top and 5e-324 at the
    // bottom. Those of nine digits still fit an int, which keeps them within what the framework
    // can read. "e", "E+", "e2x" and "e+-3" are incomplete or malformed.
    const std::string exponentes[] = {
        "",           "e",           "E+",    "e5",    "e-5",   "e308",  "e309",
        "e310",       "e-307",       "e-308", "e-309", "e-324", "e-330", "e000000000000000012",
        "e999999999", "e-999999999", "e2x",   "e+-3"
    };
    // Tries each combination: 5 * 5 * 27 * 18 = 12150 texts.
    for (const auto& espacio : espacios)
        for (const auto& signo : signos)
            for (const auto& cuerpo : cuerpos)
                for (const auto& exponente : exponentes)
                {
                    // The trailing " 1" checks that reading stops where the number ends. When all
                    // four pieces are empty, only " 1" is left, which is itself a number after a
                    // space.
                    const auto texto = espacio + signo + cuerpo + exponente + " 1";
                    const auto leido = fervox::estado::leerValor (texto);
                    const auto esperado = comoElMarco (texto);
                    // Reports only on a mismatch, and cuts the text to 60 bytes because some
                    // bodies run to more than 25000 digits.
                    if (bits (leido) != bits (esperado))
                        ADD_FAILURE() << texto.substr (0, 60) << "... (" << texto.size() << " bytes): " << leido
                                      << " instead of " << esperado;
                }
}

TEST (Estado, ForeignValuesAreWrittenBackAsTheyCame)
{
    // Only the children a parameter reads hold numbers; any other child's
    // value is foreign data and goes back as text, whatever it says.
    Procesador p;
    restaurar (p, envolver (xmlCon ("FERVOX808", "<PARAM id=\"drive\" value=\"20.50\"/><EXTRA value=\"1.50\"/>"
                                                 "<PARAM id=\"otro\" value=\"nan\"/><X value=\"1e30000000000\"/>")));
    juce::MemoryBlock b;
    p.getStateInformation (b);
    const auto xml = Procesador::getXmlFromBinary (b.getData(), (int) b.getSize());
    ASSERT_NE (xml, nullptr);
    // Hides the function of the same name for the rest of this test.
    juce::StringArray valores;
    for (auto* hijo : xml->getChildIterator())
        valores.add (hijo->getTagName() + ":" + hijo->getStringAttribute ("value"));
    // Only drive is rewritten, from 20.50 to 20.5. The text 1.50 in EXTRA stays as it is, and so
    // does the "nan" of a PARAM whose id belongs to no parameter. The seven parameters the block
    // lacked follow with their defaults.
    EXPECT_EQ (valores.joinIntoString (","), "PARAM:20.5,EXTRA:1.50,PARAM:nan,X:1e30000000000,PARAM:4.0,PARAM:55.0,"
                                             "PARAM:1.0,PARAM:0.0,PARAM:100.0,PARAM:0.0,PARAM:1.0,AB:");
}
// Restores a block on a thread of its own with a 256 KB stack, as a host may.
void restaurarEnPilaPequena (Procesador& p, const juce::MemoryBlock& b)
{
    // Keeps references and no copies, so the caller's processor and block must outlive the thread.
    // Waiting for it to finish before returning ensures that.
    struct Hilo : juce::Thread
    {
        Hilo (Procesador& proc, const juce::MemoryBlock& bloque)
            : juce::Thread ("restaurar", 256 * 1024)
            , p (proc)
            , b (bloque)
        {
        }
        void run() override { restaurar (p, b); }
        Procesador& p;
        const juce::MemoryBlock& b;
    } hilo (p, b);
    // A failed ASSERT returns from this helper only, so the calling test carries on. It also
    // requires the function to return void.
    ASSERT_TRUE (hilo.startThread());
    // -1 waits with no time limit. The references held by the thread stay valid, and the caller
    // reads the parameters only once the restore has ended.
    ASSERT_TRUE (hilo.waitForThreadToExit (-1));
}

TEST (Estado, HostileBlocksRestoreOnASmallStackAndRefusedOnesChangeNothing)
{
    for (const auto& b : hostiles::todos())
    {
        SCOPED_TRACE (b.nombre);
        Procesador p;
        fijarTodos (p, otros);
        restaurarEnPilaPequena (p, b.datos);
        // Asks the reader directly whether it refuses the block, so the list of blocks need not
        // say which outcome each should have. A refused block must leave all six values as they
        // were.
        if (fervox::estado::leer (b.datos.getData(), (int) b.datos.getSize()) == nullptr)
        {
            EXPECT_TRUE (valores (p) == otros);
            continue;
        }
        // What was restored is what the next save writes.
        juce::MemoryBlock guardado;
        p.getStateInformation (guardado);
        // Starts from the defaults, so it can match the first instance only through what was
        // saved.
        Procesador copia;
        restaurar (copia, guardado);
        EXPECT_TRUE (valores (copia) == valores (p));
    }
}

TEST (Estado, NestingIsReadUpToItsBoundAndRefusedBeyond)
{
    Procesador p;
    // The deepest accepted nesting must also fit the small stack. The drive of 20 read afterwards
    // shows that the block was really applied, since a new instance holds 12.
    restaurarEnPilaPequena (p, envolver (hostiles::anidado (hostiles::nivelesAceptados)));
    EXPECT_EQ (banco::leer (p, id::drive), 20.0f);

    for (int niveles : hostiles::nivelesRechazados)
    {
        SCOPED_TRACE (niveles);
        const auto b = envolver (hostiles::anidado (niveles));
        EXPECT_EQ (fervox::estado::leer (b.getData(), (int) b.getSize()), nullptr);
    }
}

TEST (Estado, BlocksBeyondTheReadersBoundsAreRefused)
{
    // Each row: a shape at one of the reader's bounds or just past it, or text
    // that looks like XML in one reading and is not in another.
    const auto repetir = [] (const std::string& trozo, int veces)
    {
        std::string r;
        for (int i = 0; i < veces; ++i)
            r += trozo;
        return r;
    };
    // Numbers the names a0, a1 and so on, because a repeated attribute on one element would be
    // refused for that reason and hide the limit being tested.
    const auto atributos = [] (int cuantos)
    {
        std::string r;
        for (int i = 0; i < cuantos; ++i)
            r += " a" + std::to_string (i) + "=\"\"";
        return r;
    };
    const auto param = std::string ("<PARAM id=\"drive\" value=\"20.0\"/>");
    namespace e = fervox::estado;
    // The division has to be exact for the attribute rows to hold. With n attributes per full
    // element, the drive child has 2, porElemento - 1 full elements follow, and a last one has n -
    // 2, which adds up to porElemento * n, the maximum. Giving the last one n - 1 goes over by
    // one.
    const int porElemento = e::atributosMaximos / e::atributosPorElemento; // elements full of attributes
    struct Caso
    {
        const char* nombre;
        std::string texto;
        bool aceptado;
    };
    // For elements, the root and the drive child take two places, so elementosMaximos - 2 more
    // reach the bound. The nesting rows depend on a doubtful reading. If "&" ran on to the next
    // ";", "<N>&</N>;" would lose its closing tag and a hundred copies would nest. If "<!-->" did
    // not close its own comment, the comment would end at the later "-->" and the tags after it
    // would be real elements, not the text of an attribute.
    const Caso casos[] = {
        { "elements at the bound", xmlCon ("FERVOX808", param + repetir ("<X/>", e::elementosMaximos - 2)), true },
        { "one element too many", xmlCon ("FERVOX808", param + repetir ("<X/>", e::elementosMaximos - 1)), false },
        { "attributes at the bound",
          xmlCon ("FERVOX808", param + repetir ("<X" + atributos (e::atributosPorElemento) + "/>", porElemento - 1) +
                                   "<X" + atributos (e::atributosPorElemento - 2) + "/>"),
          true },
        { "one attribute too many",
          xmlCon ("FERVOX808", param + repetir ("<X" + atributos (e::atributosPorElemento) + "/>", porElemento - 1) +
                                   "<X" + atributos (e::atributosPorElemento - 1) + "/>"),
          false },
        { "one element's attributes at their bound",
          xmlCon ("FERVOX808", param + "<X" + atributos (e::atributosPorElemento) + "/>"), true },
        { "one attribute too many on one element",
          xmlCon ("FERVOX808", param + "<X" + atributos (e::atributosPorElemento + 1) + "/>"), false },
        { "a document type",
          "<?xml version=\"1.0\"?><!DOCTYPE F [<!ENTITY a \"<PARAM/>\">]><FERVOX808>" + param + "&a;</FERVOX808>",
          false },
        { "an unquoted attribute", xmlCon ("FERVOX808", "<X a=1/>" + param), false },
        { "references as XML has them",
          xmlCon ("FERVOX808", param + "<X a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x1F600;&#9;\">&amp;&#10;</X>"), true },
        { "an ampersand that starts no reference, in a value",
          xmlCon ("FERVOX808", "<X a=\"1&2\"/>" + param + "<X b=\";\"/>"), false },
        { "an ampersand that starts no reference, in text", xmlCon ("FERVOX808", param + "<X>a & b;</X>"), false },
        { "ampersands hiding closing tags", xmlCon ("FERVOX808", param + repetir ("<N>&</N>;", 100)), false },
        { "a reference to character 0", xmlCon ("FERVOX808", param + "<X>&#0;</X>"), false },
        { "a reference beyond the last code point", xmlCon ("FERVOX808", param + "<X>&#x110000;</X>"), false },
        { "a comment, CDATA and text", xmlCon ("FERVOX808", "<!-- <N><N> -->" + param + "<X><![CDATA[<N><N>]]> t</X>"),
          true },
        { "nesting after the root has closed", xmlCon ("FERVOX808", param) + repetir ("<N>", 100), false },
        { "a reference to a character XML does not allow", xmlCon ("FERVOX808", param + "<X>&#17;</X>"), false },
        { "nesting hidden in a comment opened with <!-->",
          xmlCon ("FERVOX808", param + "<!--><X a=\"-->" + repetir ("<N>", 100) + repetir ("</N>", 100) + "\"/>"),
          false },
        { "nesting hidden in a comment opened with <!--->",
          xmlCon ("FERVOX808", param + "<!---><X a=\"-->" + repetir ("<N>", 100) + repetir ("</N>", 100) + "\"/>"),
          false },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        const auto b = envolver (c.texto);
        // The reader's verdict and the effect of a full restore are checked separately, since both
        // must agree. An accepted text sets drive to 20, and a refused one leaves the new instance
        // at its default of 12.
        EXPECT_EQ (e::leer (b.getData(), (int) b.getSize()) != nullptr, c.aceptado);
        Procesador p;
        restaurar (p, b);
        EXPECT_EQ (banco::leer (p, id::drive), c.aceptado ? 20.0f : 12.0f);
    }
}
} // namespace
