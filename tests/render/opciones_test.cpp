/*
 * Feeds argument lists to analizar, which returns an error text beside the options it read, and
 * compares both without starting the program. Parsed settings are pairs of a parameter id and a
 * float in the parameter's own units. The last test takes the parser's option table as the
 * reference and holds the help text, the manual page and the shell completion against it, so a
 * change to the table has to be made there too. The two packaged files are read from disk when the
 * test runs.
 */
#include "Opciones.h"
#include "processor/Parametros.h"

#include <gtest/gtest.h>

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
    // Mixes the "--name value" and "--name=value" forms, with ON in capitals. Switches come back
    // as numbers, 0 for off and 1 for on, and the -3 after --salida is read as its value, not as
    // another option.
    const auto a = analizar ({ "in.wav", "-o", "out.wav", "--drive", "18", "--caracter", "75", "--mezcla=60",
                               "--salida", "-3", "--compensar", "off", "--techo", "ON" });
    ASSERT_EQ (a.error, "");
    const Valores esperados { { id::drive, 18.0f },  { id::caracter, 75.0f }, { id::mezcla, 60.0f },
                              { id::salida, -3.0f }, { id::compensar, 0.0f }, { id::techo, 1.0f } };
    EXPECT_EQ (a.opciones.valores, esperados);
    EXPECT_EQ (a.opciones.entradas, std::vector<std::string> { "in.wav" });
    EXPECT_EQ (a.opciones.salida, "out.wav");
}

TEST (Opciones, CharacterNamesGiveTheButtonsValues)
{
    // The bytes c3 a1 and c3 81 are the small and the capital accented a in UTF-8, so ignoring
    // case has to work beyond ASCII. The escapes end at the l or L because that is no hex digit; a
    // letter from a to f there would be swallowed.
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
    // A bare "--" ends the options, so --raro.wav after it is an input despite its dashes. Inputs
    // may stand between options and keep their order.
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

    // None of these three runs names an input file. The last two also go without -o: help just
    // prints, and a state file is output enough.
    EXPECT_TRUE (analizar ({ "--demo", "-o", "d" }).opciones.demo);
    EXPECT_TRUE (analizar ({ "--help" }).opciones.ayuda);
    EXPECT_EQ (analizar ({ "--state-out", "s.state", "--drive", "3" }).error, "");
}

TEST (Opciones, BadCommandLinesAreRefusedWithAReason)
{
    struct Caso
    {
        std::vector<std::string> args;
        const char* motivo;
    };
    // Some rows also fix which check speaks first: an empty command line is told of its missing
    // inputs, not of the missing -o. FLAC with 32 bits is refused as a pair, since 32 by itself is
    // a valid depth.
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
        // A line that is wrongly accepted fails here too, because its empty error contains no
        // reason.
        EXPECT_NE (a.error.find (c.motivo), std::string::npos) << "got: " << a.error;
    }
}

std::string leerArchivo (const std::string& ruta)
{
    // A file that cannot be opened gives an empty string and no error, which is why the caller
    // asserts that its texts are not empty.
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

// Every option the parser takes, and its words, in the help, the manual page
// and the shell completion, and no option there that the parser does not take.
TEST (Opciones, HelpManualPageAndCompletionNameWhatTheParserTakes)
{
    const auto ayuda = render::textoAyuda();
    const auto manual = leerArchivo (FERVOX_PAQUETE "/fervox-render.1.in");
    const auto completado = leerArchivo (FERVOX_PAQUETE "/fervox-render.bash");
    ASSERT_FALSE (manual.empty());
    ASSERT_FALSE (completado.empty());
    const auto nombres = nombresDeLaTabla();
    const auto enRoff = [] (std::string s) { return std::regex_replace (s, std::regex ("-"), "\\-"); };

    // The manual page writes options as roff (\-\-state\-in); "--name" stands for any.
    std::set<std::string> enElManual;
    // A name has to follow the start of the text, white space, a bracket, a quote or a
    // parenthesis, so the hyphen inside a word such as fervox\-render starts no option. The second
    // alternative takes a bare \-\- when white space comes next.
    const std::regex opcionRoff (R"((^|[\s\["(])((\\-){1,2}[a-z](\\-|[a-z])*|\\-\\-(?=\s)))");
    for (std::sregex_iterator m (manual.begin(), manual.end(), opcionRoff), fin; m != fin; ++m)
        enElManual.insert (std::regex_replace ((*m)[2].str(), std::regex (R"(\\-)"), "-"));
    enElManual.erase ("--name");
    EXPECT_EQ (enElManual, nombres);

    // The completion: the words offered after a dash, and the words offered for each option's value.
    std::smatch m;
    ASSERT_TRUE (std::regex_search (completado, m, std::regex (R"(\$cur == -\*[^']*'([^']*)')")));
    std::istringstream lista (m[1].str());
    const std::set<std::string> ofrecidas { std::istream_iterator<std::string> (lista), {} };
    EXPECT_EQ (ofrecidas, nombres);

    std::map<std::string, std::set<std::string>> valoresCompletados; // by option; empty: a number or a file
    // Matches one arm of the shell's case: a label of option names joined by bars, then the body
    // up to the first ";;". Stopping there leaves the line break that the next arm needs for its
    // own match.
    const std::regex brazo (R"(\n\s*(-[-a-z |]*)\)\n((?:(?!;;)[\s\S])*);;)");
    for (std::sregex_iterator b (completado.begin(), completado.end(), brazo), fin; b != fin; ++b)
    {
        std::smatch w;
        // Kept in a variable because w points into the string that was searched.
        const auto cuerpo = (*b)[2].str();
        std::set<std::string> palabras;
        if (std::regex_search (cuerpo, w, std::regex ("compgen -W '([^']*)'")))
        {
            std::istringstream p (w[1].str());
            palabras = { std::istream_iterator<std::string> (p), {} };
        }
        std::istringstream opciones (std::regex_replace ((*b)[1].str(), std::regex ("\\|"), " "));
        for (std::istream_iterator<std::string> o (opciones), fin2; o != fin2; ++o)
            valoresCompletados[*o] = palabras;
    }

    for (const auto& o : render::tablaOpciones())
    {
        EXPECT_NE (ayuda.find ("  " + (o.corta.empty() ? o.larga : o.corta + ", " + o.larga)), std::string::npos)
            << o.larga;
        const std::set<std::string> palabras (o.palabras.begin(), o.palabras.end());
        for (const auto& p : palabras)
            EXPECT_NE (manual.find (enRoff (p)), std::string::npos) << o.larga << " " << p;
        for (const auto& nombre : { o.corta, o.larga })
        {
            if (nombre.empty())
                continue;
            const bool tomaValor = !o.valor.empty();
            // Has to come before the lookup below: operator[] on a missing name would add an empty
            // set, which would then pass for an option that takes a number or a file.
            ASSERT_EQ (valoresCompletados.count (nombre), tomaValor ? 1u : 0u) << nombre;
            if (tomaValor)
            {
                EXPECT_EQ (valoresCompletados[nombre], palabras) << nombre;
            }
        }
    }
}
} // namespace
