/*
 * Turns the argument list into an Opciones in one pass from left to right, stopping at the first
 * thing it cannot accept. An argument is either an option that consumes the next one as its value,
 * or the single output name. Numbers go through numero, and failures through fallo, which leaves
 * the options empty so that the caller can tell the outcomes apart. Parameter IDs are not checked
 * here but when they are applied.
 */
#include "Opciones.h"

#include <cmath>
#include <cstdlib>

namespace instantanea
{
namespace
{
// The error text for --scale spells these limits out by hand, so change them together.
constexpr double escalaMinima = 0.25;
constexpr double escalaMaxima = 8.0;

std::optional<double> numero (const std::string& texto)
{
    if (texto.empty())
        return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod (texto.c_str(), &fin);
    // The whole text must be a number: "12x" stops at the x and is refused. "nan", "inf" and an
    // overflowing "1e999" parse but are not finite.
    if (fin != texto.c_str() + texto.size() || !std::isfinite (v))
        return std::nullopt;
    return v;
}

Lectura fallo (const std::string& e)
{
    return { std::nullopt, e };
}
} // namespace

const char* const textoAyuda =
    "usage: fervox-snapshot OUT.png [--scale S] [--set ID=VALUE]... [--peaks IN,OUT]\n"
    "                       [--compensation DB] [--time SECONDS]\n"
    "\n"
    "Paints the plug-in's window offscreen into a PNG of 900*S by 480*S pixels.\n"
    "  --scale S          display scale (default 1)\n"
    "  --set ID=VALUE     a parameter in its own units: drive=18, caracter=75, mezcla=60,\n"
    "                     salida=-3, compensar=0|1, techo=0|1 (repeatable)\n"
    "  --peaks IN,OUT     the processor's held input and output peaks, linear (default 0,0);\n"
    "                     the meters settle on them as the window's timer moves them\n"
    "  --compensation DB  the processor's compensation gain (default 0)\n"
    "  --time SECONDS     the backdrop's animation clock (default 0)\n";

Lectura leerOpciones (const std::vector<std::string>& argumentos)
{
    Opciones o;
    for (size_t i = 0; i < argumentos.size(); ++i)
    {
        const auto& a = argumentos[i];
        if (a == "-h" || a == "--help")
        {
            // Help ends the parsing at once, so no output name is needed and later arguments are
            // not looked at.
            o.ayuda = true;
            return { o, {} };
        }

        // An option missing from this list is taken for an unknown option; one listed without a
        // branch of its own below would be read as --time.
        const bool conValor =
            a == "--scale" || a == "--set" || a == "--peaks" || a == "--compensation" || a == "--time";
        if (!conValor)
        {
            // A lone "-" passes as an output name.
            if (a.rfind ("-", 0) == 0 && a.size() > 1)
                return fallo ("unknown option " + a);
            if (!o.salida.empty())
                return fallo ("more than one output file: " + o.salida + " and " + a);
            o.salida = a;
            continue;
        }
        if (i + 1 >= argumentos.size())
            return fallo (a + " needs a value");
        // Taken as it is, even with a leading dash, so "--compensation -3" works.
        const auto& v = argumentos[++i];

        if (a == "--scale")
        {
            const auto s = numero (v);
            if (!s || *s < escalaMinima || *s > escalaMaxima)
                return fallo ("--scale takes a number from 0.25 to 8, got " + v);
            o.escala = *s;
        }
        else if (a == "--set")
        {
            // "drive=18" splits at 5 into "drive" and 18. "=18" has no ID and "drive=" no number,
            // so both are refused. Repeated IDs are kept in order, and the last one applied wins.
            const auto igual = v.find ('=');
            const auto valor = igual == std::string::npos ? std::nullopt : numero (v.substr (igual + 1));
            if (igual == 0 || !valor)
                return fallo ("--set takes ID=VALUE, got " + v);
            o.valores.emplace_back (v.substr (0, igual), (float) *valor);
        }
        else if (a == "--peaks")
        {
            // Split at the first comma: "1,2,3" leaves "2,3" for the second number, which is
            // refused.
            const auto coma = v.find (',');
            const auto entrada = coma == std::string::npos ? std::nullopt : numero (v.substr (0, coma));
            const auto salida = coma == std::string::npos ? std::nullopt : numero (v.substr (coma + 1));
            if (!entrada || !salida)
                return fallo ("--peaks takes IN,OUT, got " + v);
            o.picoEntrada = (float) *entrada;
            o.picoSalida = (float) *salida;
        }
        else if (a == "--compensation")
        {
            const auto db = numero (v);
            if (!db)
                return fallo ("--compensation takes decibels, got " + v);
            o.compensacionDb = (float) *db;
        }
        else
        {
            const auto s = numero (v);
            if (!s)
                return fallo ("--time takes seconds, got " + v);
            o.segundos = *s;
        }
    }
    if (o.salida.empty())
        return fallo ("no output file");
    return { o, {} };
}
} // namespace instantanea
