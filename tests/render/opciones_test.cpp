/*
 * Checks the command-line parser and the texts that describe it. The first tests pass argument
 * lists to `analizar` and compare the options or the error text that come back. The later ones
 * take `tablaOpciones` and `tablaParametros` as the reference and pull option names, words, ranges
 * and defaults out of the help, the roff manual page and the shell completion with regular
 * expressions. Those helpers depend on the exact layout of the texts, so a change of layout can
 * fail a test although the content is still right.
 */
#include "Opciones.h"
#include "Proceso.h"
#include "processor/Parametros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace
{
using render::analizar;
using Valores = std::vector<std::pair<std::string, float>>;
namespace id = fervox::idParam;

TEST (Opciones, EveryParameterHasItsOptionInItsOwnUnits)
{
    // Both ways of giving a value are here, as the next argument and after an equals sign. "-3"
    // has to be read as the value of `--salida` although it starts with a dash, and "ON" must
    // count the same as "on".
    const auto a = analizar ({ "in.wav", "-o", "out.wav", "--drive", "18", "--caracter", "75", "--mezcla=60",
                               "--salida", "-3", "--compensar", "off", "--techo", "ON" });
    ASSERT_EQ (a.error, "");
    // `Valores` is a vector of pairs, so the comparison also fixes the order: the settings come
    // out as they stood on the command line, with off as 0 and on as 1.
    const Valores esperados { { id::drive, 18.0f },  { id::caracter, 75.0f }, { id::mezcla, 60.0f },
                              { id::salida, -3.0f }, { id::compensar, 0.0f }, { id::techo, 1.0f } };
    EXPECT_EQ (a.opciones.valores, esperados);
    EXPECT_EQ (a.opciones.entradas, std::vector<std::string> { "in.wav" });
    EXPECT_EQ (a.opciones.salida, "out.wav");
}

TEST (Opciones, CharacterNamesGiveTheButtonsValues)
{
    // The escapes are the UTF-8 bytes of a with an acute accent, c3 a1 in lower case and c3 81 in
    // upper case. Case must therefore be ignored for the accented letter too, not just for ASCII,
    // and the spelling without the accent gives the same 43.
    const std::pair<const char*, float> casos[] = { { "suave", 12.0f },  { "c\xc3\xa1lido", 43.0f },
                                                    { "calido", 43.0f }, { "C\xc3\x81LIDO", 43.0f },
                                                    { "Duro", 75.0f },   { "clip", 94.0f } };
    for (const auto& [nombre, valor] : casos)
    {
        const auto a = analizar ({ "x.wav", "-o", "y.wav", "--caracter", nombre });
        ASSERT_EQ (a.error, "") << nombre;
        EXPECT_EQ (a.opciones.valores, (Valores { { id::caracter, valor } })) << nombre;
    }
}

TEST (Opciones, RunningOptionsAndInputsAreRead)
{
    // Inputs and options may be mixed in any order. After the bare "--" an argument is an input
    // even if it starts with dashes, which is how "--raro.wav" gets in.
    const auto a =
        analizar ({ "a.wav", "--jobs", "3", "b.flac", "--raw", "--fade-in", "-q", "--bits", "16", "--format", "flac",
                    "-o", "carpeta", "--state-in", "p.state", "--state-out", "q.state", "--", "--raro.wav" });
    ASSERT_EQ (a.error, "");
    const auto& o = a.opciones;
    EXPECT_EQ (o.entradas, (std::vector<std::string> { "a.wav", "b.flac", "--raro.wav" }));
    EXPECT_EQ (o.trabajos, 3);
    EXPECT_TRUE (o.crudo && o.fundido && o.silencioso);
    EXPECT_EQ (o.bits, 16);
    EXPECT_EQ (o.formato, render::Formato::flac);
    EXPECT_EQ (o.estadoEntrada, "p.state");
    EXPECT_EQ (o.estadoSalida, "q.state");

    EXPECT_TRUE (analizar ({ "--demo", "-o", "d" }).opciones.demo);
    EXPECT_TRUE (analizar ({ "--help" }).opciones.ayuda);
    // Writing a state file is a job of its own: with `--state-out` neither an input nor `-o` is
    // required.
    EXPECT_EQ (analizar ({ "--state-out", "s.state", "--drive", "3" }).error, "");
}

TEST (Opciones, BadCommandLinesAreRefusedWithAReason)
{
    struct Caso
    {
        std::vector<std::string> args;
        const char* motivo;
    };
    // Each reason is a fragment that the error must contain, so the rest of the wording may change
    // freely. Numbers must be used up whole and be finite: "12dB" fails for what follows the
    // digits, and "nan" is refused too.
    const Caso casos[] = {
        { { "a.wav", "-o", "b.wav", "--tono", "3" }, "unknown option '--tono'" },
        { { "a.wav", "-o", "b.wav", "--drive", "fuerte" }, "'fuerte' is not a number" },
        { { "a.wav", "-o", "b.wav", "--drive", "12dB" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--salida", "nan" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--mezcla", "" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--caracter", "metal" }, "neither a number nor suave" },
        { { "a.wav", "-o", "b.wav", "--techo", "yes" }, "neither on nor off" },
        { { "a.wav", "-o", "b.wav", "--drive" }, "--drive needs a value" },
        { { "a.wav", "-o", "b.wav", "--jobs", "0" }, "from 1 to 64" },
        { { "a.wav", "-o", "b.wav", "--jobs", "1.5" }, "from 1 to 64" },
        { { "a.wav", "-o", "b.wav", "--bits", "20" }, "not 16, 24 or 32" },
        { { "a.wav", "-o", "b.flac", "--format", "flac", "--bits", "32" }, "FLAC holds 16 or 24 bits" },
        { { "a.wav", "-o", "b.wav", "--format", "mp3" }, "neither wav nor flac" },
        { { "a.wav", "-o", "b.wav", "--raw=1" }, "takes no value" },
        { { "a.wav" }, "needs -o" },
        { { "--demo" }, "needs -o" },
        { { "--demo", "a.wav", "-o", "d" }, "--demo takes no input files" },
        { { "-o", "b.wav" }, "no input files" },
        { {}, "no input files" },
        { { "-", "-o", "b.wav" }, "standard input is not supported" },
    };
    for (const auto& c : casos)
    {
        const auto a = analizar (c.args);
        EXPECT_NE (a.error.find (c.motivo), std::string::npos) << "got: " << a.error;
    }
}

// A file that cannot be opened gives an empty string and no error, so callers have to check for
// that themselves.
std::string leerArchivo (const std::string& ruta)
{
    std::ifstream f (ruta);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::set<std::string> nombresDeLaTabla()
{
    std::set<std::string> nombres;
    for (const auto& o : render::tablaOpciones())
    {
        nombres.insert (o.larga);
        if (!o.corta.empty())
            nombres.insert (o.corta);
    }
    return nombres;
}

// The option names a text names: "-o", "--state-in", and "--" alone.
std::set<std::string> nombresEn (const std::string& texto, const std::regex& opcion, size_t grupo)
{
    // `grupo` selects the capture that holds the name, because the patterns also consume the
    // character before it. Turning "\-" back into "-" makes roff names comparable with plain ones:
    // "\-\-state\-in" becomes "--state-in".
    std::set<std::string> n;
    for (std::sregex_iterator m (texto.begin(), texto.end(), opcion), fin; m != fin; ++m)
        n.insert (std::regex_replace ((*m)[grupo].str(), std::regex (R"(\\-)"), "-"));
    return n;
}

// The manual page's text under an option's line, up to the next option or heading.
std::string entradaDelManual (const std::string& manual, const std::string& nombre)
{
    // The name is escaped twice, once for roff and once for the regular expression: "--drive"
    // becomes "\-\-drive", then each backslash is doubled so that it matches literally. The
    // closing character class demands an end to the name, so a name does not match a longer one
    // that begins with it.
    const auto enRoff = std::regex_replace (nombre, std::regex ("-"), "\\-");
    const auto cabecera =
        std::regex ("\n\\.TP\n\\.B[IR]? \"?" + std::regex_replace (enRoff, std::regex (R"(\\)"), R"(\\)") + "[\", \n]");
    std::smatch m;
    if (!std::regex_search (manual, m, cabecera))
        return {};
    const auto desde = (size_t) (m.position (0) + m.length (0));
    // `find` gives `npos` when there is no further entry or heading, so the minimum picks
    // whichever comes first. If both are missing, `substr` stops at the end of the text.
    const auto hasta = std::min (manual.find ("\n.TP", desde), manual.find ("\n.S", desde));
    return manual.substr (desde, hasta - desde);
}

// What the completion offers for each option's value, by option: the words
// (none for a number or a file), and whether it completes file names.
struct Brazos
{
    // Both maps get the same keys, so an option without a key here has no arm in the completion.
    std::map<std::string, std::set<std::string>> valores;
    std::map<std::string, bool> archivos;
};

Brazos brazosDelCompletado (const std::string& completado)
{
    Brazos r;
    // Matches one arm of the shell `case`: option names joined by bars, a closing parenthesis at
    // the line's end, then the body. The lookahead stops the body at the first ";;", otherwise one
    // match would swallow the arms after it. An arm for "*" is not matched, since the first name
    // must start with a dash.
    const std::regex brazo (R"(\n\s*(-[-a-z |]*)\)\n((?:(?!;;)[\s\S])*);;)");
    for (std::sregex_iterator b (completado.begin(), completado.end(), brazo), fin; b != fin; ++b)
    {
        std::smatch w;
        const auto cuerpo = (*b)[2].str();
        std::set<std::string> palabras;
        if (std::regex_search (cuerpo, w, std::regex ("compgen -W '([^']*)'")))
        {
            std::istringstream p (w[1].str());
            palabras = { std::istream_iterator<std::string> (p), {} };
        }
        // An arm may serve several options, so the bars become spaces and each name gets its own
        // copy of the words and the file flag.
        std::istringstream opciones (std::regex_replace ((*b)[1].str(), std::regex ("\\|"), " "));
        for (std::istream_iterator<std::string> o (opciones), fin2; o != fin2; ++o)
        {
            r.valores[*o] = palabras;
            r.archivos[*o] = cuerpo.find ("_filedir") != std::string::npos;
        }
    }
    return r;
}

// Every option the parser takes, and its words, in the built program's help,
// the manual page and the shell completion the build writes, and no option
// there that the parser does not take.
TEST (Opciones, HelpManualPageAndCompletionNameWhatTheParserTakes)
{
    const auto ayuda = render::textoAyuda();
    const auto manual = leerArchivo (FERVOX_MANUAL);
    const auto completado = leerArchivo (FERVOX_COMPLETADO);
    // An unreadable file would come back empty, and the searches below for a leftover "@" would
    // then pass without having looked at anything.
    ASSERT_FALSE (manual.empty());
    ASSERT_FALSE (completado.empty());
    const auto nombres = nombresDeLaTabla();
    const auto enRoff = [] (std::string s) { return std::regex_replace (s, std::regex ("-"), "\\-"); };

    // The program's own help, as a user reads it.
    const auto programa = prueba::ejecutar (FERVOX_RENDER, juce::File::getCurrentWorkingDirectory(), { "--help" });
    ASSERT_EQ (programa.estado, 0);
    // (Windows writes each line end of a console's text as CR LF.)
    const auto salida = std::regex_replace (programa.salida, std::regex ("\r\n"), "\n");
    // In the next check a name counts only at a line's start or after a space, comma or bracket,
    // which keeps out hyphens inside words. The bare "--" must be followed by two spaces, as in
    // the option list.
    EXPECT_EQ (salida, ayuda);
    EXPECT_EQ (nombresEn (salida, std::regex (R"((^|\n|[ ,\[])(--?[a-z][-a-z]*|--(?=  )))"), 2), nombres);

    // The manual page writes options as roff (\-\-state\-in); "--name" stands for any.
    auto enElManual = nombresEn (manual, std::regex (R"((^|[\s\["(])((\\-){1,2}[a-z](\\-|[a-z])*|\\-\\-(?=\s)))"), 2);
    enElManual.erase ("--name");
    EXPECT_EQ (enElManual, nombres);

    // The completion: the words offered after a dash, and the words offered for each option's value.
    std::smatch m;
    ASSERT_TRUE (std::regex_search (completado, m, std::regex (R"(\$cur == -\*[^']*'([^']*)')")));
    std::istringstream lista (m[1].str());
    const std::set<std::string> ofrecidas { std::istream_iterator<std::string> (lista), {} };
    EXPECT_EQ (ofrecidas, nombres);
    EXPECT_EQ (completado.find ('@'), std::string::npos) << "a template mark is left";
    EXPECT_EQ (manual.find ('@'), std::string::npos) << "a template mark is left";

    // Not const, because `operator[]` on a map needs a mutable one. It would also insert a missing
    // name, so the count is asserted before any lookup.
    auto [valoresCompletados, completaArchivos] = brazosDelCompletado (completado);

    for (const auto& o : render::tablaOpciones())
    {
        EXPECT_NE (ayuda.find ("  " + (o.corta.empty() ? o.larga : o.corta + ", " + o.larga)), std::string::npos)
            << o.larga;
        // Looked up by the short name when there is one, since the pattern wants the name right
        // after the bold macro that opens the entry.
        EXPECT_FALSE (entradaDelManual (manual, o.corta.empty() ? o.larga : o.corta).empty()) << o.larga;
        const std::set<std::string> palabras (o.palabras.begin(), o.palabras.end());
        for (const auto& p : palabras)
            EXPECT_NE (manual.find (enRoff (p)), std::string::npos) << o.larga << " " << p;
        for (const auto& nombre : { o.corta, o.larga })
        {
            if (nombre.empty())
                continue;
            const bool tomaValor = !o.valor.empty();
            ASSERT_EQ (valoresCompletados.count (nombre), tomaValor ? 1u : 0u) << nombre;
            if (tomaValor)
            {
                EXPECT_EQ (valoresCompletados[nombre], palabras) << nombre;
                EXPECT_EQ (completaArchivos[nombre], o.valor == "FILE" || o.valor == "PATH") << nombre;
            }

            // The parser takes the name, with a value exactly when it needs one.
            const std::string valor = o.palabras.empty() ? "1" : o.palabras.front();
            // `--state-out` makes the line complete without inputs, so the option under test is
            // what decides. Its value may still be refused, as 1 is for `--bits`; just the two
            // messages about the name and the missing value are ruled out.
            auto args = std::vector<std::string> { "--state-out", "s.state", nombre };
            if (tomaValor)
                args.push_back (valor);
            const auto error = analizar (args).error;
            EXPECT_EQ (error.find ("unknown option"), std::string::npos) << nombre << ": " << error;
            EXPECT_EQ (error.find ("needs a value"), std::string::npos) << nombre << ": " << error;
            // Leaves out short options and the bare "--", which is two characters long and is not
            // a flag that could be given "=1".
            if (!tomaValor && nombre.size() > 2 && nombre.rfind ("--", 0) == 0)
            {
                EXPECT_NE (analizar ({ "--state-out", "s.state", nombre + "=1" }).error.find ("takes no value"),
                           std::string::npos)
                    << nombre;
            }
        }
    }
}

// What the manual page says of each parameter: its range, steps and default,
// read against the parameter table.
TEST (Opciones, ManualPageStatesEachParametersRangeAndDefault)
{
    const auto manual = leerArchivo (FERVOX_MANUAL);
    // Default stream formatting drops trailing zeros, so 24.0f is written "24" and 0.1f "0.1". The
    // minus sign is escaped as in the manual, which makes -3 "\-3".
    const auto cifra = [] (float v)
    {
        std::ostringstream s;
        s << v;
        return std::regex_replace (s.str(), std::regex ("-"), "\\-");
    };
    for (const auto& d : fervox::tablaParametros)
    {
        // Line breaks become spaces, so a phrase is found even where the manual's source wraps it.
        const auto entrada =
            std::regex_replace (entradaDelManual (manual, std::string ("--") + d.id), std::regex ("\n"), " ");
        ASSERT_FALSE (entrada.empty()) << d.id;
        if (d.unidad == fervox::Unidad::interruptor)
        {
            EXPECT_NE (entrada.find (std::string ("Default ") + (d.defecto > 0.5f ? "on." : "off.")), std::string::npos)
                << d.id << ": " << entrada;
            continue;
        }
        // A choice is stored as a number but documented by its label, so the default is turned
        // into the nearest choice's ASCII name. It has no range to check.
        if (d.unidad == fervox::Unidad::eleccion)
        {
            EXPECT_NE (entrada.find (std::string ("Default ") + fervox::eleccionMasCercana (d, d.defecto).ascii + "."),
                       std::string::npos)
                << d.id << ": " << entrada;
            continue;
        }
        const auto rango = cifra (d.minimo) + " to " + cifra (d.maximo) +
                           (d.unidad == fervox::Unidad::decibelios ? "\\ dB" : "") + " in steps of " + cifra (d.paso);
        EXPECT_NE (entrada.find (rango), std::string::npos) << d.id << ": " << entrada;
        EXPECT_NE (entrada.find ("Default " + cifra (d.defecto) + "."), std::string::npos) << d.id << ": " << entrada;
    }
    // The character names must also stand in bold somewhere in the manual, in their ASCII
    // spelling.
    for (const auto& c : fervox::caracteres)
        EXPECT_NE (manual.find (std::string ("\\fB") + c.ascii + "\\fR"), std::string::npos) << c.ascii;
}
} // namespace
