#include "TextoParametro.h"

#include <cmath>
#include <string>
#include <vector>

namespace fervox::textoParametro
{
namespace
{
constexpr float umbralSigno = 0.05f; // a value that would read 0.1 or more gets its plus sign
constexpr size_t largoMaximo = 64;   // bytes: four times the longest text written

bool esCaracter (const DescripcionParametro& d)
{
    return std::string_view (d.id) == idParam::caracter;
}

juce::String utf8 (const char* s)
{
    return juce::String (juce::CharPointer_UTF8 (s));
}

// Text is compared in a folded form: ASCII, lower case, the accents of the
// Latin-1 letters taken off, the spaces that are not ASCII made plain spaces
// and the minus sign a hyphen. The separator that escribir puts before a
// character's name becomes `punto`; any other letter, `ajeno`, which nothing
// reads. Control characters do not fold: a text holding one reads as nothing.
constexpr char punto = '\x01';
constexpr char ajeno = '\x02';

// U+00C0 ... U+00DF, and their lower-case forms 32 code points on.
constexpr char latin1[] = "aaaaaa?ceeeeiiii?nooooo??uuuuy??";
static_assert (sizeof (latin1) == 33);

// The lead bytes of UTF-8 beyond ASCII: how many bytes follow, the lead's
// bits of the value, and the least value that needs that many.
struct Cabeza
{
    unsigned desde, hasta;
    size_t extra;
    unsigned bits;
    unsigned long minimo;
};
constexpr Cabeza cabezas[] = {
    { 0xC2, 0xDF, 1, 0x1F, 0x80 },
    { 0xE0, 0xEF, 2, 0x0F, 0x800 },
    { 0xF0, 0xF4, 3, 0x07, 0x10000 },
};

// The next code point of well-formed UTF-8 at s[i] (i moves past it), or -1
// for bytes that are not one: a stray continuation, an overlong form, a
// surrogate, a value above U+10FFFF or a sequence cut short.
long siguiente (std::string_view s, size_t& i) noexcept
{
    const auto byte = [&s] (size_t k) { return (unsigned) (unsigned char) s[k]; };
    const unsigned primero = byte (i);
    if (primero < 0x80)
    {
        ++i;
        return (long) primero;
    }
    for (const auto& c : cabezas)
    {
        if (primero < c.desde || primero > c.hasta)
            continue;
        if (i + c.extra >= s.size())
            return -1;
        unsigned long cp = primero & c.bits;
        for (size_t k = 1; k <= c.extra; ++k)
        {
            if ((byte (i + k) & 0xC0u) != 0x80u)
                return -1;
            cp = (cp << 6) | (byte (i + k) & 0x3Fu);
        }
        if (cp < c.minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        i += c.extra + 1;
        return (long) cp;
    }
    return -1;
}

// The folded form of a code point, or 0 for one that no text may hold.
char plegado (long cp) noexcept
{
    if (cp == '\t')
        return ' ';
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
        return 0;
    if (cp >= 'A' && cp <= 'Z')
        return (char) (cp - 'A' + 'a');
    if (cp < 0x80)
        return (char) cp;
    if (cp == 0xA0 || cp == 0x2009 || cp == 0x202F)
        return ' ';
    if (cp == 0x2212)
        return '-';
    if (cp == 0xB7)
        return punto;
    if (cp >= 0xC0 && cp <= 0xFF && latin1[(cp - 0xC0) & 0x1F] != '?')
        return latin1[(cp - 0xC0) & 0x1F];
    return ajeno;
}

// The folded form of a whole text, spaces around it left out; nothing for one
// that is too long, holds a control character or is not well-formed UTF-8.
std::optional<std::string> plegar (std::string_view s)
{
    const auto espacio = [] (char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && espacio (s.front()))
        s.remove_prefix (1);
    while (!s.empty() && espacio (s.back()))
        s.remove_suffix (1);
    if (s.size() > largoMaximo)
        return std::nullopt;
    std::string r;
    for (size_t i = 0; i < s.size();)
    {
        const auto cp = siguiente (s, i);
        const char c = cp < 0 ? 0 : plegado (cp);
        if (c == 0)
            return std::nullopt;
        r += c;
    }
    while (!r.empty() && r.front() == ' ')
        r.erase (0, 1);
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

std::string plegarNombre (const char* nombre)
{
    return plegar (nombre).value_or (std::string (1, ajeno));
}

// A name the row's parameter knows, folded, and its value.
struct Nombre
{
    std::string plegado;
    float valor;
};

// The words a switch reads, the first two those it writes.
struct Palabra
{
    const char* texto;
    float valor;
};
constexpr Palabra palabrasInterruptor[] = { { "On", 1.0f }, { "Off", 0.0f }, { "Sí", 1.0f },
                                            { "No", 0.0f }, { "1", 1.0f },   { "0", 0.0f } };

std::vector<Nombre> nombres (const DescripcionParametro& d)
{
    std::vector<Nombre> r;
    if (d.unidad == Unidad::interruptor)
        for (const auto& p : palabrasInterruptor)
            r.push_back ({ plegarNombre (p.texto), p.valor });
    for (int k = 0; k < d.numElecciones; ++k)
        for (const char* nombre : { d.elecciones[k].nombre, d.elecciones[k].ascii })
            r.push_back ({ plegarNombre (nombre), d.elecciones[k].valor });
    if (esCaracter (d))
        for (const auto& c : caracteres)
            for (const char* nombre : { c.nombre, c.ascii })
                r.push_back ({ plegarNombre (nombre), c.valor });
    return r;
}

// A plain decimal number at k[i], i moved past it: digits with at most one
// point or comma among or before them, at least one digit. Never an
// exponent, never more digits than a text holds, so always finite.
std::optional<double> cifra (std::string_view k, size_t& i)
{
    double entero = 0.0, decimales = 0.0, escala = 1.0;
    bool digitos = false, separador = false;
    for (; i < k.size(); ++i)
    {
        const char c = k[i];
        if (c >= '0' && c <= '9')
        {
            digitos = true;
            auto& destino = separador ? decimales : entero;
            destino = 10.0 * destino + (c - '0');
            if (separador)
                escala *= 10.0;
        }
        else if ((c == '.' || c == ',') && !separador)
            separador = true;
        else
            break;
    }
    if (!digitos)
        return std::nullopt;
    return entero + decimales / escala;
}

void saltarEspacios (std::string_view k, size_t& i)
{
    while (i < k.size() && k[i] == ' ')
        ++i;
}

// Whether k[i] starts with `palabra`; i moves past it if so.
bool tomar (std::string_view k, size_t& i, std::string_view palabra)
{
    if (palabra.empty() || k.substr (i, palabra.size()) != palabra)
        return false;
    i += palabra.size();
    return true;
}

// A number in the row's unit, as leer describes it, folded.
std::optional<float> numero (const DescripcionParametro& d, std::string_view k)
{
    if (d.unidad == Unidad::interruptor)
        return std::nullopt;
    size_t i = 0;
    bool negativo = false;
    if (d.unidad == Unidad::eleccion)
        tomar (k, i, "x");
    else if (i < k.size() && (k[i] == '+' || k[i] == '-'))
        negativo = k[i++] == '-';
    const auto v = cifra (k, i);
    if (!v)
        return std::nullopt;
    const float valor = ajustado (d, (float) (negativo ? -*v : *v));
    saltarEspacios (k, i);
    tomar (k, i, plegarNombre (etiqueta (d.unidad)));
    saltarEspacios (k, i);
    if (esCaracter (d) && tomar (k, i, std::string (1, punto)))
    {
        saltarEspacios (k, i);
        const auto& c = caracteres[indiceCaracter (valor)];
        if (!tomar (k, i, plegarNombre (c.nombre)) && !tomar (k, i, plegarNombre (c.ascii)))
            return std::nullopt;
    }
    if (i != k.size())
        return std::nullopt;
    return valor;
}
} // namespace

const char* etiqueta (Unidad unidad) noexcept
{
    switch (unidad)
    {
        case Unidad::decibelios:
            return "dB";
        case Unidad::porcentaje:
            return "%";
        case Unidad::interruptor:
        case Unidad::eleccion:
            break;
    }
    return "";
}

bool conSigno (float db) noexcept
{
    return db > umbralSigno;
}

juce::String decibelios (float db, bool firmado)
{
    return (firmado && conSigno (db) ? "+" : "") + juce::String (db, 1) + " " + etiqueta (Unidad::decibelios);
}

juce::String porcentaje (float valor)
{
    return juce::String ((int) std::lround (valor)) + " " + etiqueta (Unidad::porcentaje);
}

float ajustado (const DescripcionParametro& d, float valor) noexcept
{
    if (std::isnan (valor))
        valor = d.defecto;
    switch (d.unidad)
    {
        case Unidad::interruptor:
            return valor >= 0.5f ? 1.0f : 0.0f;
        case Unidad::eleccion:
            return eleccionMasCercana (d, valor).valor;
        case Unidad::decibelios:
        case Unidad::porcentaje:
            break;
    }
    // As the parameter's range snaps (the framework's NormalisableRange), in
    // the same float operations, so that both give the very same value.
    if (std::isfinite (valor))
        valor = d.minimo + d.paso * std::floor ((valor - d.minimo) / d.paso + 0.5f);
    return valor <= d.minimo ? d.minimo : (valor >= d.maximo ? d.maximo : valor);
}

juce::String escribir (const DescripcionParametro& d, float valor)
{
    const float v = ajustado (d, valor);
    switch (d.unidad)
    {
        case Unidad::decibelios:
            return decibelios (v, d.minimo < 0.0f);
        case Unidad::porcentaje:
            if (esCaracter (d))
                return porcentaje (v) + utf8 (" · ") + utf8 (caracteres[indiceCaracter (v)].nombre);
            return porcentaje (v);
        case Unidad::interruptor:
            return palabrasInterruptor[v > 0.5f ? 0 : 1].texto;
        case Unidad::eleccion:
            return utf8 (eleccionMasCercana (d, v).nombre);
    }
    return {};
}

std::optional<float> leer (const DescripcionParametro& d, std::string_view texto)
{
    const auto k = plegar (texto);
    if (!k || k->empty())
        return std::nullopt;
    for (const auto& n : nombres (d))
        if (*k == n.plegado)
            return n.valor;
    return numero (d, *k);
}

std::optional<float> leer (const DescripcionParametro& d, const juce::String& texto)
{
    return leer (d, std::string_view (texto.toRawUTF8(), texto.getNumBytesAsUTF8()));
}
} // namespace fervox::textoParametro
