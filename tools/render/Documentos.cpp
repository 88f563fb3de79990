#include "Documentos.h"

#include "Opciones.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>
#include <vector>

namespace render
{
namespace
{
using Marcas = std::vector<std::pair<std::string, std::string>>;

// Each mark replaced once; a mark the template lacks is an error.
std::string rellenar (std::string plantilla, const Marcas& marcas, std::string& error)
{
    for (const auto& [marca, texto] : marcas)
    {
        const auto donde = plantilla.find (marca);
        if (donde == std::string::npos)
        {
            error = "the template has no " + marca;
            return {};
        }
        plantilla.replace (donde, marca.size(), texto);
    }
    return plantilla;
}

// An option's name as roff writes it: every dash a minus sign, never a hyphen.
std::string nombreRoff (const std::string& nombre)
{
    std::string r;
    for (char c : nombre)
        r += c == '-' ? "\\-" : std::string (1, c);
    return r;
}

// The accented letters a text of the table may hold, as roff names them.
const std::pair<const char*, const char*> acentos[] = { { "\xc3\xa1", "\\('a" }, { "\xc3\xa9", "\\('e" },
                                                        { "\xc3\xad", "\\('i" }, { "\xc3\xb3", "\\('o" },
                                                        { "\xc3\xba", "\\('u" }, { "\xc3\xb1", "\\(~n" } };

// How long a line of the manual page's source grows before it is broken.
constexpr size_t anchoRoff = 78;

// The table's marked text as roff: *bold* and _italic_ in font escapes (a dash
// in them a minus sign), a dash before a digit a minus sign, a space between a
// number and its unit unbreakable, each sentence on a line of its own, and no
// line taken for a request.
std::string textoRoff (const std::string& texto, std::string& error)
{
    std::string r;
    char fuente = 'R';
    for (size_t k = 0; k < texto.size(); ++k)
    {
        const char c = texto[k];
        const bool enNombre = fuente != 'R';
        if (c == '*' || c == '_')
        {
            const char pedida = c == '*' ? 'B' : 'I';
            fuente = fuente == pedida ? 'R' : pedida;
            r += std::string ("\\f") + fuente;
        }
        else if (c == '-' && (enNombre || (k + 1 < texto.size() && std::isdigit ((unsigned char) texto[k + 1]) &&
                                           (k == 0 || texto[k - 1] == ' ' || texto[k - 1] == '('))))
            r += "\\-";
        else if (c == '\\')
            r += "\\e";
        else if (c == ' ' && k > 0 && texto[k - 1] == '.' && fuente == 'R')
            r += '\n';
        else if ((unsigned char) c >= 0x80)
        {
            bool conocido = false;
            for (const auto& [utf8, roff] : acentos)
                if (texto.compare (k, 2, utf8) == 0)
                {
                    r += roff;
                    ++k;
                    conocido = true;
                    break;
                }
            if (!conocido)
            {
                error = "no roff name for a letter of: " + texto;
                return {};
            }
        }
        else
            r += c;
    }
    if (fuente != 'R')
        error = "a font mark is left open in: " + texto;

    r = std::regex_replace (r, std::regex (R"(([0-9]) (dB|dBFS|ms|Hz)\b)"), "$1\\ $2");
    std::string lineas;
    for (size_t inicio = 0; inicio < r.size();)
    {
        auto fin = r.find ('\n', inicio);
        if (fin == std::string::npos)
            fin = r.size();
        for (auto linea = r.substr (inicio, fin - inicio); !linea.empty();)
        {
            // Broken at the last space that fits, never at an escaped one.
            auto corte = std::string::npos;
            for (size_t k = 1; k < linea.size() && (k <= anchoRoff || corte == std::string::npos); ++k)
                if (linea[k] == ' ' && linea[k - 1] != '\\')
                    corte = k;
            if (linea.size() <= anchoRoff)
                corte = std::string::npos;
            const auto parte = linea.substr (0, corte);
            lineas += (parte[0] == '.' || parte[0] == '\'' ? "\\&" : "") + parte + "\n";
            linea = corte == std::string::npos ? "" : linea.substr (corte + 1);
        }
        inicio = fin + 1;
    }
    return lineas;
}

// The value's name as the manual page writes it: "dB", "file", "on|off".
std::string valorRoff (const std::string& valor)
{
    return valor == "DB" ? "dB" : minusculas (valor);
}

// ".TP" and the option's line: bold names, then the value in italics (a name
// that stands for it) or in roman (the words it takes).
std::string cabeceraRoff (const DescripcionOpcion& o)
{
    auto nombres = nombreRoff (o.corta.empty() ? o.larga : o.corta + ", " + o.larga);
    if (nombres.find (' ') != std::string::npos)
        nombres = "\"" + nombres + "\"";
    if (o.valor.empty())
        return ".TP\n.B " + nombres + "\n";
    const bool palabras = o.valor.find ('|') != std::string::npos;
    return ".TP\n" + std::string (palabras ? ".BR " : ".BI ") + nombres + " \" " + valorRoff (o.valor) + "\"\n";
}

std::string opcionesRoff (std::string& error)
{
    std::string r;
    const SeccionOpciones* seccion = nullptr;
    for (const auto& o : tablaOpciones())
    {
        if (o.seccion != seccion)
        {
            seccion = o.seccion;
            r += ".SS " + seccion->titulo + "\n";
            if (!seccion->manual.empty())
                r += textoRoff (seccion->manual, error);
        }
        r += cabeceraRoff (o) + textoRoff (o.manual, error);
    }
    return r;
}

// Words in one shell string, wrapped before `ancho` columns under `sangria`.
std::string listaShell (const std::vector<std::string>& palabras, size_t columna, size_t ancho,
                        const std::string& sangria)
{
    std::string r;
    for (const auto& p : palabras)
    {
        if (!r.empty() && columna + 1 + p.size() > ancho)
        {
            r += "\n" + sangria;
            columna = sangria.size();
        }
        else if (!r.empty())
        {
            r += ' ';
            ++columna;
        }
        r += p;
        columna += p.size();
    }
    return r;
}

std::vector<std::string> nombres (const DescripcionOpcion& o)
{
    std::vector<std::string> n;
    if (!o.corta.empty())
        n.push_back (o.corta);
    n.push_back (o.larga);
    return n;
}

// One case arm per kind of value, in the table's order: file names, each list
// of words, and numbers (nothing to offer).
std::string brazosShell()
{
    struct Brazo
    {
        std::string cuerpo;
        std::vector<std::string> opciones;
    };
    std::vector<Brazo> brazos;
    for (const auto& o : tablaOpciones())
    {
        if (o.valor.empty())
            continue;
        std::string cuerpo = "            # a number\n            return\n";
        if (o.tomaArchivo())
            cuerpo = "            _filedir\n            return\n";
        else if (!o.palabras.empty())
            cuerpo = "            COMPREPLY=($(compgen -W '" + listaShell (o.palabras, 0, 1000, "") +
                     "' -- \"$cur\"))\n            return\n";
        auto brazo = std::find_if (brazos.begin(), brazos.end(), [&] (const Brazo& b) { return b.cuerpo == cuerpo; });
        if (brazo == brazos.end())
            brazo = brazos.insert (brazos.end(), { cuerpo, {} });
        for (const auto& n : nombres (o))
            brazo->opciones.push_back (n);
    }
    std::string r;
    for (const auto& b : brazos)
    {
        std::string cabecera;
        for (const auto& n : b.opciones)
            cabecera += (cabecera.empty() ? "" : " | ") + n;
        r += "        " + cabecera + ")\n" + b.cuerpo + "            ;;\n";
    }
    return r;
}
} // namespace

std::string paginaManual (const std::string& plantilla, const std::string& version, std::string& error)
{
    const auto opciones = opcionesRoff (error);
    if (!error.empty())
        return {};
    return rellenar (plantilla, { { "@PROJECT_VERSION@", version }, { "@OPCIONES@\n", opciones } }, error);
}

std::string completado (const std::string& plantilla, std::string& error)
{
    std::string fin;
    std::vector<std::string> todos;
    for (const auto& o : tablaOpciones())
    {
        for (const auto& n : nombres (o))
            todos.push_back (n);
        if (o.accion == DescripcionOpcion::Accion::soloEntradas)
            fin = o.larga;
    }
    // The list stands after "        COMPREPLY=($(compgen -W '".
    const std::string sangria (12, ' ');
    return rellenar (plantilla,
                     { { "@FIN_DE_OPCIONES@", fin },
                       { "@VALORES@\n", brazosShell() },
                       { "@OPCIONES@", listaShell (todos, 33, 80, sangria) } },
                     error);
}
} // namespace render
