/*
 * Turns the command line into an options record, or into one message saying why it is refused, and
 * writes the help text. Both work from a single table of rows, built on first use from the
 * plug-in's parameter list and the program's own options. The parser finds a row by name, reads
 * from it whether a value must follow, and lets its action decide where that value goes. Checks
 * that concern several options at once wait until every argument has been read. Refusals travel as
 * strings, where an empty one means success.
 */
#include "Opciones.h"

#include "processor/Parametros.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace render
{
// Works byte by byte, so a letter that takes several bytes in UTF-8 is not lowered as a letter;
// valorDeCaracter makes up for the one case it needs.
std::string minusculas (std::string s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7f become where char is signed.
    for (auto& c : s)
        c = (char) std::tolower ((unsigned char) c);
    return s;
}

namespace
{

// The whole text must be a finite number: "18", "-3", "2.5", "1e1".
std::optional<float> numero (const std::string& texto)
{
    // strtod skips leading blanks by itself, so " 18" would pass the end check below unless it is
    // refused here.
    if (texto.empty() || std::isspace ((unsigned char) texto.front()))
        return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* fin = nullptr;
    const double v = std::strtod (texto.c_str(), &fin);
    // The end pointer must reach the last character, which refuses "18dB" and "1 2". ERANGE
    // catches "1e999", and isfinite catches the words "inf" and "nan", which strtod accepts.
    if (fin != texto.c_str() + texto.size() || errno == ERANGE || !std::isfinite (v))
        return std::nullopt;
    return (float) v;
}

// A whole number in any spelling numero takes: "24" and "1e1" pass, "2.5" does not. Callers check
// their own narrower range.
std::optional<int> entero (const std::string& texto)
{
    const auto v = numero (texto);
    // The bound of a million keeps the cast to int within range, and float holds every whole
    // number up to it exactly.
    if (!v || *v != std::floor (*v) || std::abs (*v) > 1.0e6f)
        return std::nullopt;
    return (int) *v;
}

// Takes "on" and "off" in any case, as the 1 and 0 a switch parameter stores. Anything else gives
// nothing, and aplicarParametro words the refusal.
std::optional<float> interruptor (const std::string& texto)
{
    const auto t = minusculas (texto);
    if (t == "on")
        return 1.0f;
    if (t == "off")
        return 0.0f;
    return std::nullopt;
}

std::string citar (const std::string& s)
{
    return "'" + s + "'";
}

// "a, b or c", or with another joint before the last word ("a nor b", "a, b, c").
std::string enumerar (const std::vector<std::string>& palabras, const std::string& ultima = " or ")
{
    std::string texto;
    // The first word is tested before the last, so a list of one gets no joint. With 16, 24 and 32
    // the joints are "", ", " and " or ", which gives "16, 24 or 32".
    for (size_t k = 0; k < palabras.size(); ++k)
        texto += (k == 0 ? "" : k + 1 == palabras.size() ? ultima : ", ") + palabras[k];
    return texto;
}

// A parameter's number as the help writes it: "30", "-24", "0.1".
std::string cifra (float v)
{
    // A stream's default of six significant digits prints the float 0.1 as "0.1" and 30 as "30",
    // without the trailing zeros std::to_string would add.
    std::ostringstream s;
    s << v;
    return s.str();
}

using Opcion = DescripcionOpcion;
using Accion = Opcion::Accion;

// The plain spellings, kept as the character row's accepted words, so a refusal can list them.
std::vector<std::string> nombresDeCaracteres()
{
    std::vector<std::string> nombres;
    for (const auto& c : fervox::caracteres)
        nombres.emplace_back (c.ascii);
    return nombres;
}

// The help's column of defaults, counted from where an option's text starts.
constexpr size_t columnaDefecto = 35;

// Pads the text so the defaults line up in the help. A text of 20 characters is filled to 35; one
// of 40 is past the column and gets a single space, so the bracket never touches it.
std::string conDefecto (std::string texto, const std::string& defecto)
{
    texto.resize (std::max (texto.size() + 1, columnaDefecto), ' ');
    return texto + "(default " + defecto + ")";
}

// Shared by the check in aplicar and by the manual's text for --jobs, so the two cannot disagree.
constexpr int trabajosMaximos = 64;

// The headings, in the order the help and the manual page list them.
const SeccionOpciones seccionParametros { "Parameters", "in the plug-in's units, limited and snapped as a host would",
                                          "The plug-in's parameters, in its own units, limited to their ranges and "
                                          "snapped to their steps as the plug-in does for a host's automation." };
// Rows hold a pointer to their section, not a copy. These objects live as long as the program, and
// their addresses tell textoAyuda when a new heading is due.
const SeccionOpciones seccionEstado { "State", "the same block a host saves with its project",
                                      "A state block is what a host saves in its project for the plug-in." };
// An empty note makes textoAyuda print the title without brackets.
const SeccionOpciones seccionSalida { "Output", "", "" };
const SeccionOpciones seccionMarcha { "Running", "", "" };

// A row from the help's own spelling: names as "-o, --output", a value's words as "wav|flac".
Opcion fila (const SeccionOpciones& seccion, const std::string& nombres, std::string valor, Accion accion,
             std::string ayuda, std::string manual, bool Opciones::*bandera = nullptr)
{
    Opcion o;
    // "-o, --output" splits at position 2 into "-o" and, two characters further on, "--output". A
    // name without the comma is the long one, and the short one stays empty.
    const auto coma = nombres.find (", ");
    o.corta = coma == std::string::npos ? "" : nombres.substr (0, coma);
    o.larga = coma == std::string::npos ? nombres : nombres.substr (coma + 2);
    // Only a value written with bars yields a list of words: "16|24|32" gives three, "FILE" none.
    // The words serve the refusal messages; the checks themselves are in aplicar and
    // aplicarParametro.
    if (valor.find ('|') != std::string::npos)
    {
        std::istringstream palabras (valor);
        for (std::string p; std::getline (palabras, p, '|');)
            o.palabras.push_back (p);
    }
    // Moved only now, after the bars have been read from it.
    o.valor = std::move (valor);
    o.seccion = &seccion;
    o.ayuda = std::move (ayuda);
    o.manual = std::move (manual);
    o.accion = accion;
    o.bandera = bandera;
    return o;
}

// What each parameter does, as the manual page says it before its range; the
// switches' help says it too.
std::string queHace (const fervox::DescripcionParametro& d)
{
    namespace id = fervox::idParam;
    static const std::pair<const char*, const char*> textos[] = {
        { id::drive, "How hard the signal is driven into the curve" },
        { id::caracter, "Character of the curve" },
        { id::mezcla, "Parallel mix of the saturated and the dry signal" },
        { id::salida, "Output gain" },
        { id::compensar, "Automatic loudness compensation" },
        { id::techo, "Hard ceiling at 0 dBFS" },
        { id::calidad, "Oversampling factor while playing" },
        { id::exportacion,
          "Oversampling factor when the host renders offline, as this program always does (vivo: the one "
          "played)" },
    };
    // Compared as strings, by content and not by address. A parameter with no text here falls back
    // to its own name, so a new one still gets a row.
    for (const auto& [parametro, texto] : textos)
        if (std::string (parametro) == d.id)
            return texto;
    return d.nombre;
}

// A parameter's row: its range and steps, or what it switches.
Opcion opcionDeParametro (const fervox::DescripcionParametro& d)
{
    using fervox::Unidad;
    // The option's name is the parameter's id behind two dashes, so changing an id changes the
    // command line too.
    const std::string nombre = std::string ("--") + d.id;
    // A switch's default is a number like the others; above one half reads as "on".
    const std::string defecto = d.unidad == Unidad::interruptor ? (d.defecto > 0.5f ? "on" : "off") : cifra (d.defecto);
    if (d.unidad == Unidad::interruptor)
    {
        auto ayuda = queHace (d);
        // The help starts its texts in lower case, while the manual keeps the capital, so queHace
        // is called again for the manual.
        ayuda[0] = (char) std::tolower ((unsigned char) ayuda[0]);
        auto o = fila (seccionParametros, nombre, "on|off", Accion::parametro, conDefecto (ayuda, defecto),
                       queHace (d) + ". Default " + defecto + ".");
        // aplicarParametro looks the parameter up by this id, so every row with the parameter
        // action must carry it.
        o.parametro = d.id;
        return o;
    }

    if (d.unidad == Unidad::eleccion)
    {
        // The default is shown by the name of the nearest choice, not by its number.
        const std::string escrito = fervox::eleccionMasCercana (d, d.defecto).ascii;
        // Joined with bars so that fila splits them again into the row's words, which also show in
        // the help as the value's form.
        std::string palabras;
        for (int k = 0; k < d.numElecciones; ++k)
            palabras += (k == 0 ? "" : "|") + std::string (d.elecciones[k].ascii);
        auto ayuda = queHace (d);
        ayuda[0] = (char) std::tolower ((unsigned char) ayuda[0]);
        auto o = fila (seccionParametros, nombre, palabras, Accion::parametro, conDefecto (ayuda, escrito),
                       queHace (d) + ". Default " + escrito + ".");
        o.parametro = d.id;
        return o;
    }

    const std::string unidad = d.unidad == Unidad::decibelios ? " dB" : "";
    std::string rango = cifra (d.minimo) + " to " + cifra (d.maximo) + unidad;
    const std::string pasos = " in steps of " + cifra (d.paso);
    std::string manual = queHace (d) + ", " + rango + pasos;
    // The help mentions steps only when they are finer than 1. Dropping the first three characters
    // of " in steps of 0.1" leaves " steps of 0.1", so the range ends in ", steps of 0.1". The
    // manual's text was put together above and keeps the full wording.
    if (d.paso < 1.0f)
        rango += "," + pasos.substr (3);
    // The character is the one numeric parameter that can also be given by name, so its row gets
    // its own value word and a list of names.
    const bool caracter = std::string (d.id) == fervox::idParam::caracter;
    auto o = fila (seccionParametros, nombre,
                   caracter                         ? "VALUE"
                   : d.unidad == Unidad::decibelios ? "DB"
                                                    : "PERCENT",
                   Accion::parametro, conDefecto (caracter ? rango + ", or a character name:" : rango, defecto), {});
    o.parametro = d.id;
    if (caracter)
    {
        // Two lists of the same characters: plain with values for the help, and marked up for the
        // manual.
        std::vector<std::string> conValores, enManual;
        for (const auto& c : fervox::caracteres)
        {
            conValores.push_back (std::string (c.ascii) + " (" + cifra (c.valor) + ")");
            // The displayed name is added as a second spelling only where, in lower case, it
            // differs from the plain one.
            const auto escrito = minusculas (c.nombre);
            enManual.push_back ("*" + std::string (c.ascii) + "*" +
                                (escrito == c.ascii ? "" : " or *" + escrito + "*") + " (" + cifra (c.valor) + ")");
        }
        // Set by hand, as "VALUE" has no bars to split. A list that is not empty is also what
        // tells aplicarParametro to try a name when the value is not a number.
        o.palabras = nombresDeCaracteres();
        o.ayuda += "\n" + enumerar (conValores, ", ");
        manual += ", or the name of one of the window's character buttons: " + enumerar (enManual) + ", in any case";
    }
    // The row was made with an empty manual text, because the character's names had still to be
    // added to it.
    o.manual = manual + ". Default " + defecto + ".";
    return o;
}

// Rows of one section must stay together: textoAyuda prints a heading whenever the section
// changes, so a stray row would repeat one. A row with an empty value takes none on the command
// line, and analizar relies on that.
std::vector<Opcion> crearTabla()
{
    std::vector<Opcion> t;
    for (const auto& d : fervox::tablaParametros)
        t.push_back (opcionDeParametro (d));

    t.push_back (fila (seccionEstado, "--state-in", "FILE", Accion::estadoEntrada,
                       "start from a saved state; options given override it",
                       "Start from a saved state block; the parameter options given override it. "
                       "A file that is not a Fervox 808 state block is refused. It may be a file, a pipe or a "
                       "device; at most 1 MiB is read, the largest block the plug-in takes, and anything longer "
                       "is refused."));
    t.push_back (fila (seccionEstado, "--state-out", "FILE", Accion::estadoSalida,
                       "write the state after the options are applied",
                       "Write the state block after the options are applied, ready for a host to load. "
                       "With no input file, only the state is written."));

    t.push_back (fila (seccionSalida, "-o, --output", "PATH", Accion::salida,
                       "output file, or folder for several inputs and --demo",
                       "The output file, or the folder for several inputs and for *--demo*. A symbolic link is "
                       "followed, and the file it leads to is replaced; a FIFO or a device (*/dev/null*) is "
                       "written straight through, with *--format* to name the format."));
    t.push_back (fila (seccionSalida, "--format", "wav|flac", Accion::formato,
                       "default: the output's extension, else wav",
                       "The output format. By default it follows the output file's extension (*.wav*, *.wave* or "
                       "*.flac*; any other is refused), and is WAV for a folder."));
    // A line break in a help text is kept, and filaDeAyuda indents what follows it to the text
    // column.
    t.push_back (fila (seccionSalida, "--bits", "16|24|32", Accion::bits,
                       "16/24-bit integer or 32-bit float (default: 32 for WAV,\n24 for FLAC)",
                       "16- or 24-bit integer samples, or 32-bit floating point (WAV only). "
                       "Default 32 for WAV and 24 for FLAC."));
    // A plain switch needs no case of its own in the parser: the last argument names the member of
    // Opciones that analizar sets to true.
    t.push_back (fila (seccionSalida, "--raw", "", Accion::bandera,
                       "keep the processor's delayed output: 61 samples of\nlatency at the start, the tail at the end",
                       "Keep the processor's delayed output as a host receives it: 61 samples of latency at the "
                       "start, and the tail at the end, so the output is 61 samples longer than the input.",
                       &Opciones::crudo));
    t.push_back (fila (seccionSalida, "--fade-in", "", Accion::bandera,
                       "start as a host's instance does: the 30 ms fade-in, and\nthe compensation from unity",
                       "Start as a host's instance does: with the 30 ms fade-in of the parameters, and the loudness "
                       "compensation climbing from unity over its 50 ms, instead of settled parameters and the "
                       "compensation already at the level of the first sound.",
                       &Opciones::fundido));

    t.push_back (fila (seccionMarcha, "-j, --jobs", "N", Accion::trabajos, "render N files in parallel (default 1)",
                       "Render _n_ files at once, 1 to " + std::to_string (trabajosMaximos) + ". Default 1."));
    t.push_back (fila (seccionMarcha, "-q, --quiet", "", Accion::bandera, "no progress bar and no summary lines",
                       "No progress bar and no summary lines.", &Opciones::silencioso));
    t.push_back (fila (seccionMarcha, "--demo", "", Accion::bandera,
                       "synthesise a drums-and-bass loop, render it at the\ndefault settings and at the four "
                       "characters, and draw\nfervox-demo.png (curves, waveforms, spectra) into -o FOLDER",
                       "Synthesise a four-second drums-and-bass loop, render it at the default settings and at the "
                       "four characters, and draw a picture of the transfer curves, waveforms and spectra, all into "
                       "the folder given with *-o*. Takes no input files.",
                       &Opciones::demo));
    // Has an action but no member pointer; analizar recognises it by the action, as it does "--"
    // below.
    t.push_back (
        fila (seccionMarcha, "-h, --help", "", Accion::ayuda, "this text", "Print a summary of the options and exit."));
    t.push_back (fila (seccionMarcha, "--", "", Accion::soloEntradas,
                       "every argument after it is an input, even one starting\nwith a dash",
                       "End of the options: every argument after it is an input file, even one that starts with a "
                       "dash."));
    return t;
}

// Names must match whole, so "-j4" is not found and is reported as unknown. The pointer leads into
// the table that tablaOpciones keeps, so it stays valid.
const Opcion* buscar (const std::string& nombre)
{
    for (const auto& o : tablaOpciones())
        if (nombre == o.larga || (!o.corta.empty() && nombre == o.corta))
            return &o;
    return nullptr;
}

// Reads a value by the parameter's unit and adds it to the list. The value is not limited to the
// parameter's range here.
std::string aplicarParametro (const Opcion& d, const std::string& arg, const std::string& valor, Opciones& o)
{
    std::optional<float> v;
    // Dereferenced without a test, which holds because opcionDeParametro copied the id from the
    // plug-in's own table.
    const auto& fila = *fervox::buscarParametro (d.parametro);
    if (fila.unidad == fervox::Unidad::interruptor)
    {
        v = interruptor (valor);
        if (!v)
            return arg + ": " + citar (valor) + " is neither " + enumerar (d.palabras, " nor ");
    }
    else if (fila.unidad == fervox::Unidad::eleccion)
    {
        // Stops at the first match, since v is then set. Only the typed value is lowered, so the
        // table's spellings have to be in lower case to match.
        for (int k = 0; k < fila.numElecciones && !v; ++k)
            if (minusculas (valor) == fila.elecciones[k].ascii)
                v = fila.elecciones[k].valor;
        if (!v)
            return arg + ": " + citar (valor) + " is not " + enumerar (d.palabras);
    }
    else
    {
        // A number is tried first and a name only after that, and only for a row that lists names.
        v = numero (valor);
        if (!v && !d.palabras.empty())
            v = valorDeCaracter (valor);
        if (!v)
            return arg + ": " + citar (valor) +
                   (d.palabras.empty() ? " is not a number" : " is neither a number nor " + enumerar (d.palabras));
    }
    // Appended, not replaced: "--drive 5 --drive 10" leaves both entries, in the order given.
    o.valores.emplace_back (d.parametro, *v);
    return {};
}

// Applies an option's value; returns why it is refused, or nothing.
std::string aplicar (const Opcion& d, const std::string& arg, const std::string& valor, Opciones& o)
{
    // Without a default label, a compiler can warn when a new action has no case. The last three
    // take no value, so analizar handles them itself and does not call this for them.
    switch (d.accion)
    {
        case Accion::parametro:
            return aplicarParametro (d, arg, valor, o);
        case Accion::salida:
            o.salida = valor;
            return {};
        case Accion::estadoEntrada:
            o.estadoEntrada = valor;
            return {};
        case Accion::estadoSalida:
            o.estadoSalida = valor;
            return {};
        case Accion::formato:
        {
            const auto f = minusculas (valor);
            if (f != "wav" && f != "flac")
                return arg + ": " + citar (valor) + " is neither " + enumerar (d.palabras, " nor ");
            o.formato = f == "wav" ? Formato::wav : Formato::flac;
            return {};
        }
        case Accion::bits:
        {
            const auto b = entero (valor);
            // The test for a missing value comes first, as the comparisons dereference it.
            if (!b || (*b != 16 && *b != 24 && *b != 32))
                return arg + ": " + citar (valor) + " is not " + enumerar (d.palabras);
            o.bits = *b;
            return {};
        }
        case Accion::trabajos:
        {
            const auto n = entero (valor);
            if (!n || *n < 1 || *n > trabajosMaximos)
                return arg + ": " + citar (valor) + " is not a whole number from 1 to " +
                       std::to_string (trabajosMaximos);
            o.trabajos = *n;
            return {};
        }
        case Accion::ayuda:
        case Accion::bandera:
        case Accion::soloEntradas:
            break;
    }
    return {};
}

// What the options together must make sense as; returns why not, or nothing.
std::string comprobarConjunto (const Opciones& o)
{
    // analizar lets an empty argument and "-" through as inputs, so that they are refused here
    // with a message of their own.
    for (const auto& e : o.entradas)
        if (e.empty() || e == "-")
            return "input " + citar (e) + " is not a file name (standard input is not supported)";
    if (o.demo && !o.entradas.empty())
        return "--demo takes no input files";
    // Writing a state needs no audio, so --state-out alone is a complete command, and the next
    // check asks for no -o then either.
    if (o.entradas.empty() && !o.demo && o.estadoSalida.empty())
        return "no input files (see --help)";
    if ((o.demo || !o.entradas.empty()) && o.salida.empty())
        return std::string (o.demo ? "--demo" : "rendering") + " needs -o (see --help)";
    // This sees only what --format and --bits set; a format taken from the output's extension is
    // not known at this point.
    if (o.formato == Formato::flac && o.bits == 32)
        return "FLAC holds 16 or 24 bits; 32-bit float needs WAV";
    return {};
}

// One row of the help: the option and its value in a column of 20, then its text.
std::string filaDeAyuda (const Opcion& d)
{
    constexpr size_t columna = 20;
    std::string izquierda = (d.corta.empty() ? "" : d.corta + ", ") + d.larga + (d.valor.empty() ? "" : " " + d.valor);
    // At least two spaces follow the option. "-o, --output PATH" has 17 characters and is filled
    // to 20; one of 25 becomes 27 and pushes its text to the right.
    izquierda.resize (std::max (izquierda.size() + 2, columna), ' ');
    std::string fila = "  " + izquierda;
    // A continued line is indented by 22, the two leading spaces and the column of 20, to fall
    // under the first line's text.
    for (char c : d.ayuda)
        fila += c == '\n' ? "\n  " + std::string (columna, ' ') : std::string (1, c);
    return fila + "\n";
}
} // namespace

const std::vector<DescripcionOpcion>& tablaOpciones()
{
    // Built once, at the first call, and never changed. The pointers buscar returns depend on
    // that.
    static const auto tabla = crearTabla();
    return tabla;
}

std::optional<float> valorDeCaracter (const std::string& nombre)
{
    auto t = minusculas (nombre);
    // The two bytes of the capital Á are not lowered one at a time, so this one spelling is put
    // right by hand before the comparison.
    if (t == "c\xc3\x81lido") // "CÁLIDO" lowered letter by letter keeps the capital Á
        t = "c\xc3\xa1lido";
    // Either spelling will do, the plain one or the displayed one in lower case.
    for (const auto& c : fervox::caracteres)
        if (t == c.ascii || t == minusculas (c.nombre))
            return c.valor;
    return std::nullopt;
}

// Stops at the first error, so r.error holds one message and the options read before it stay in
// r.opciones. An option that needs a value takes the next argument whatever it looks like:
// "--drive -3" works, and "-o -q" names the output "-q".
Analisis analizar (const std::vector<std::string>& argumentos)
{
    Analisis r;
    auto& o = r.opciones;
    bool soloEntradas = false;
    for (size_t i = 0; i < argumentos.size() && r.error.empty(); ++i)
    {
        std::string arg = argumentos[i];
        // After "--" everything is an input. A lone "-" counts as one too, and comprobarConjunto
        // refuses it later.
        if (soloEntradas || arg.empty() || arg[0] != '-' || arg == "-")
        {
            o.entradas.push_back (arg);
            continue;
        }

        // "--drive=18" is the same as "--drive 18".
        std::optional<std::string> enLinea;
        // Only long options are split, and at the first equals sign: "--state-in=a=b" gives the
        // value "a=b", while "-j=4" stays whole and is unknown.
        if (const auto igual = arg.find ('='); arg.rfind ("--", 0) == 0 && igual != std::string::npos)
        {
            enLinea = arg.substr (igual + 1);
            arg = arg.substr (0, igual);
        }

        const auto* d = buscar (arg);
        if (d == nullptr)
            r.error = "unknown option " + citar (arg) + " (see --help)";
        else if (d->valor.empty() && enLinea)
            r.error = arg + " takes no value";
        else if (d->valor.empty())
        {
            // Or-ed in, so a later switch cannot undo an earlier "--" or --help.
            soloEntradas |= d->accion == Accion::soloEntradas;
            o.ayuda |= d->accion == Accion::ayuda;
            if (d->bandera != nullptr)
                o.*d->bandera = true;
        }
        else if (!enLinea && i + 1 >= argumentos.size())
            r.error = arg + " needs a value";
        else
            r.error = aplicar (*d, arg, enLinea ? *enLinea : argumentos[++i], o);
    }
    // With --help the joint checks are skipped, or the option alone would be refused for having no
    // input files. An error already found still stands.
    if (r.error.empty() && !o.ayuda)
        r.error = comprobarConjunto (o);
    return r;
}

const std::string& textoAyuda()
{
    static const std::string texto = []
    {
        std::string t = R"(fervox-render: runs the Fervox 808 saturation on audio files, offline.

Usage:
  fervox-render INPUT -o OUTPUT [options]
  fervox-render INPUT... -o FOLDER [options]
  fervox-render --demo -o FOLDER
  fervox-render [--state-in FILE] [parameters] --state-out FILE

Inputs are WAV, RF64, AIFF, FLAC, Ogg Vorbis, Opus or MP3 (read with libsndfile
and mpg123), mono or stereo, at any sample rate, recognised by their content;
the output keeps the rate, the channels and the length. With several inputs, -o
names a folder and each output takes its input's name.
)";
        // Starts as null, so the first row always prints its heading.
        const SeccionOpciones* seccion = nullptr;
        for (const auto& d : tablaOpciones())
        {
            if (d.seccion != seccion)
            {
                seccion = d.seccion;
                t += "\n" + seccion->titulo + (seccion->nota.empty() ? "" : " (" + seccion->nota + ")") + ":\n";
            }
            t += filaDeAyuda (d);
        }
        return t + R"(
A progress bar appears on standard error when it is a terminal; each file gets
a one-line summary on standard output. Outputs are written to a temporary file
and renamed when complete; on any error nothing is left behind and the exit
status is 1 (2 for a bad command line). A link given to -o is followed; a FIFO
or a device is written straight through. --state-in reads at most 1 MiB.

Each input is decoded to its end first, and its length is what it holds: a
header that claims more is said in the summary ("declared 6 h 12 min, holds
2.0 s"). A stream that breaks, a sample that is not a number or is beyond
+24 dBFS (float files exempt), or no audio at all is an error naming the file
and the time ("damaged MP3 at 0:03.2"), and nothing is written for it.

Nothing is left of an output that fails or is interrupted; outputs already
finished stay. SIGINT, SIGTERM or SIGHUP (on Windows Ctrl+C, Ctrl+Break or
closing the console) stops every file at its next block, removes its
temporary file, skips --state-out and exits with 128 + the signal's number:
130 for SIGINT and Ctrl+C, 143 for SIGTERM, 129 for SIGHUP and closing the
console, 149 for Ctrl+Break. A second one of the same kind ends it at once.
)";
    }();
    return texto;
}
} // namespace render
