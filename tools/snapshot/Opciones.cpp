/*
 * Turns the command line into an Opciones, or into the reason it is refused, and writes the help.
 * Both work from one table whose rows pair an option's names and help text with a function that
 * checks its value and stores it. leerOpciones finds the row for an argument and runs that
 * function; uso and textoAyuda walk the same rows, so a new row reaches the parser and the help
 * together. Checks here concern form and range; whether a parameter ID exists is found out later,
 * when the window is painted.
 */
#include "Opciones.h"

#include "editor/Vocabulario.h"
#include "editor/Zoom.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace instantanea
{
namespace
{
constexpr double escalaMinima = 0.25;
constexpr double escalaMaxima = 8.0;
// The logo, the preset selector's three parts, A/B, two switches, four knobs, four character names.
constexpr int controlesEnfocables = 15;

// Accepts text only if strtod consumes it to the end: "18" passes, while "18dB" stops at the 'd'
// and is refused. The finite check turns away "inf", "nan" and overflows such as "1e999", so
// callers can compare ranges without meeting a NaN.
std::optional<double> numero (const std::string& texto)
{
    if (texto.empty())
        return std::nullopt;
    char* fin = nullptr;
    const double v = std::strtod (texto.c_str(), &fin);
    if (fin != texto.c_str() + texto.size() || !std::isfinite (v))
        return std::nullopt;
    return v;
}

// A number as the help writes it: "1", "0.25", "900".
std::string cifra (double v)
{
    // A stream's default format drops trailing zeros and keeps six significant digits, so 100.0
    // comes out as "100".
    std::ostringstream s;
    s << v;
    return s.str();
}

Lectura fallo (const std::string& e)
{
    return { std::nullopt, e };
}

// One row of the command line; the parser and the help read only these.
struct Opcion
{
    std::string nombres; // "--scale", or "-h, --help"
    std::string valor;   // how the help names the value; empty: the option takes none
    bool repetible;
    std::string ayuda; // lines apart by '\n'
    // Reads the value into the options; returns why it is refused, or nothing.
    std::string (*aplicar) (const std::string& valor, Opciones&);
};

// Built on the first call and kept for the program's life, so the pointers buscar returns stay
// valid. The defaults quoted in the help come from a fresh Opciones and follow any change there.
// The lambdas must capture nothing, since a row holds them as plain function pointers.
const std::vector<Opcion>& tabla()
{
    static const Opciones defecto;
    static const std::vector<Opcion> filas {
        { "--scale", "S", false, "display scale (default " + cifra (defecto.escala) + ")",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto s = numero (v);
              // Both ends of the range are allowed. The test for a missing number comes first,
              // because the comparisons dereference it.
              if (!s || *s < escalaMinima || *s > escalaMaxima)
                  return "--scale takes a number from " + cifra (escalaMinima) + " to " + cifra (escalaMaxima) +
                         ", got " + v;
              o.escala = *s;
              return {};
          } },
        { "--zoom", "PERCENT", false,
          "the window's zoom, " + cifra (fervox::zoom::minimo * 100.0) + " to " + cifra (fervox::zoom::maximo * 100.0) +
              " (default " + cifra (defecto.zoom) + ")",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto z = numero (v);
              if (!z || *z < fervox::zoom::minimo * 100.0 || *z > fervox::zoom::maximo * 100.0)
                  return "--zoom takes a percentage from " + cifra (fervox::zoom::minimo * 100.0) + " to " +
                         cifra (fervox::zoom::maximo * 100.0) + ", got " + v;
              o.zoom = *z;
              return {};
          } },
        { "--state-in", "FILE", false, "a saved state or a preset file, restored before the values set",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              if (v.empty())
                  return "--state-in takes a file";
              o.estado = v;
              return {};
          } },
        { "--ab", "A|B", false, "the setting in force (default A); the values set go to it",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              if (v != "A" && v != "B")
                  return "--ab takes A or B, got " + v;
              o.enB = v == "B";
              return {};
          } },
        { "--set", "ID=VALUE", true,
          "a parameter in its own units: drive=18, caracter=75, mezcla=60,\n"
          "salida=-3, compensar=0|1, techo=0|1 (repeatable)",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto igual = v.find ('=');
              // Splits at the first '=': "drive=18" gives the ID "drive" and the number 18.
              // Without an '=' the number must not be read, since npos + 1 wraps to 0 and "18"
              // alone would pass as a value. An '=' at position 0 means an empty ID and is
              // refused.
              const auto valor = igual == std::string::npos ? std::nullopt : numero (v.substr (igual + 1));
              if (igual == 0 || !valor)
                  return "--set takes ID=VALUE, got " + v;
              // Appended rather than replaced: the values are applied in this order, so the last
              // one given for an ID wins.
              o.valores.emplace_back (v.substr (0, igual), (float) *valor);
              return {};
          } },
        { "--peaks", "IN,OUT", false,
          "the processor's held input and output peaks, linear (default " + cifra (defecto.picoEntrada) + "," +
              cifra (defecto.picoSalida) + ");\nthe meters settle on them as the window's timer moves them",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto coma = v.find (',');
              // Only the first comma splits, so "1,2,3" leaves "2,3" as the second number, which
              // numero refuses.
              const auto entrada = coma == std::string::npos ? std::nullopt : numero (v.substr (0, coma));
              const auto salida = coma == std::string::npos ? std::nullopt : numero (v.substr (coma + 1));
              if (!entrada || !salida)
                  return "--peaks takes IN,OUT, got " + v;
              o.picoEntrada = (float) *entrada;
              o.picoSalida = (float) *salida;
              return {};
          } },
        { "--compensation", "DB", false,
          "the processor's compensation gain (default " + cifra (defecto.compensacionDb) + ")",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto db = numero (v);
              if (!db)
                  return "--compensation takes decibels, got " + v;
              o.compensacionDb = (float) *db;
              return {};
          } },
        { "--time", "SECONDS", false, "the backdrop's animation clock (default " + cifra (defecto.segundos) + ")",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto s = numero (v);
              if (!s)
                  return "--time takes seconds, got " + v;
              o.segundos = *s;
              return {};
          } },
        { "--focus", "N", false,
          "the keyboard's focus ring on the Nth control in Tab's order,\n1 (the logo) to " +
              std::to_string (controlesEnfocables) + " (salida)",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto n = numero (v);
              // Fractions such as 2.5 are refused, and the range check keeps the cast to int
              // exact.
              if (!n || *n != std::floor (*n) || *n < 1 || *n > controlesEnfocables)
                  return "--focus takes a control's number from 1 to " + std::to_string (controlesEnfocables) +
                         ", got " + v;
              o.foco = (int) *n;
              return {};
          } },
        { "--type", "ID[=TEXT]", false,
          "the field for typing a knob's value open, with TEXT in it\n(default: its value)",
          [] (const std::string& v, Opciones& o) -> std::string
          {
              const auto igual = v.find ('=');
              // Without an '=', igual is npos and substr takes the whole text as the ID. "drive="
              // and "drive" both leave the text empty, which keeps the knob's own value in the
              // field. A further '=' belongs to the text.
              o.escribiendo = v.substr (0, igual);
              o.escrito = igual == std::string::npos ? "" : v.substr (igual + 1);
              if (o.escribiendo.empty())
                  return "--type takes a knob's parameter ID, got " + v;
              return {};
          } },
        { "-h, --help", "", false, "this text",
          [] (const std::string&, Opciones& o) -> std::string
          {
              o.ayuda = true;
              return {};
          } },
    };
    return filas;
}

const Opcion* buscar (const std::string& nombre)
{
    for (const auto& o : tabla())
    {
        // A row with two names is split at ", ": for "-h, --help" the comma is at 2, giving "-h"
        // before it and "--help" from position 4.
        const auto coma = o.nombres.find (", ");
        if (nombre == o.nombres || (coma != std::string::npos &&
                                    (nombre == o.nombres.substr (0, coma) || nombre == o.nombres.substr (coma + 2))))
            return &o;
    }
    return nullptr;
}

// "[--scale S]", "[--set ID=VALUE]...": the usage line's words for the options
// that take a value, wrapped under the program's name.
std::string uso()
{
    const std::string inicio = "usage: fervox-snapshot OUT.png";
    const std::string sangria (std::string ("usage: fervox-snapshot ").size(), ' ');
    constexpr size_t ancho = 80;
    std::string texto = inicio;
    size_t columna = inicio.size();
    for (const auto& o : tabla())
    {
        if (o.valor.empty())
            continue;
        const auto palabra = "[" + o.nombres + " " + o.valor + "]" + (o.repetible ? "..." : "");
        // The extra 1 is the space before the word, and a line may fill all 80 columns. The start
        // is 30 wide; the first three options bring it to 42, 59 and 77, and "[--ab A|B]" would
        // reach 88, so it opens a new line indented by 23.
        if (columna + 1 + palabra.size() > ancho)
        {
            texto += "\n" + sangria + palabra;
            columna = sangria.size() + palabra.size();
        }
        else
        {
            texto += " " + palabra;
            columna += 1 + palabra.size();
        }
    }
    return texto + "\n";
}
} // namespace

const std::string& textoAyuda()
{
    static const std::string texto = []
    {
        const auto& lienzo = fervox::lienzo;
        std::string t = uso() + "\nPaints the plug-in's window offscreen into a PNG of " + cifra (lienzo.getWidth()) +
                        "*S by " + cifra (lienzo.getHeight()) + "*S pixels, times Z/100 at --zoom Z.\n";
        // The option and its value in a column of 19, then its text.
        constexpr size_t columna = 19;
        for (const auto& o : tabla())
        {
            auto izquierda = o.nombres + (o.valor.empty() ? "" : " " + o.valor);
            // Pads to the column but keeps at least two spaces before the text. "--compensation
            // DB" has 17 characters and fits exactly; a longer name would push its own first line
            // to the right.
            izquierda.resize (std::max (izquierda.size() + 2, columna), ' ');
            t += "  " + izquierda;
            // A line break in the help text is followed by the two-space margin and the column's
            // width, so continuation lines align with the first.
            for (char c : o.ayuda)
                t += c == '\n' ? "\n  " + std::string (columna, ' ') : std::string (1, c);
            t += "\n";
        }
        return t;
    }();
    return texto;
}

// Reads from left to right and stops at the first error. An option given twice overwrites its
// earlier value, except --set, which collects.
Lectura leerOpciones (const std::vector<std::string>& argumentos)
{
    Opciones o;
    for (size_t i = 0; i < argumentos.size(); ++i)
    {
        const auto& a = argumentos[i];
        const auto* opcion = buscar (a);
        if (opcion == nullptr)
        {
            // A lone "-" counts as an output name; anything longer that starts with a dash and
            // matches no row is an error.
            if (a.rfind ("-", 0) == 0 && a.size() > 1)
                return fallo ("unknown option " + a);
            if (!o.salida.empty())
                return fallo ("more than one output file: " + o.salida + " and " + a);
            o.salida = a;
            continue;
        }
        if (!opcion->valor.empty() && i + 1 >= argumentos.size())
            return fallo (a + " needs a value");
        // The ++i consumes the value along with its option, so a negative number as in
        // "--compensation -3" never reaches the unknown-option test.
        if (const auto error = opcion->aplicar (opcion->valor.empty() ? std::string() : argumentos[++i], o);
            !error.empty())
            return fallo (error);
        // Help ends the parse at once, so it needs no output file and later arguments go unread.
        if (o.ayuda)
            return { o, {} };
    }
    if (o.salida.empty())
        return fallo ("no output file");
    return { o, {} };
}
} // namespace instantanea
