#include "LectorEstado.h"

#include "Parametros.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace fervox::estado
{
namespace
{
constexpr juce::uint32 marcaBloque = 0x21324356; // "VC2!", the framework's mark of a state block

bool esDigito (char c)
{
    return c >= '0' && c <= '9';
}

// The character at t[i] of UTF-8 text, and its length in bytes.
std::pair<std::uint32_t, size_t> caracterEn (std::string_view t, size_t i)
{
    const auto c = (unsigned char) t[i];
    const size_t largo = std::min (t.size() - i, c < 0xC0 ? size_t { 1 } : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4);
    std::uint32_t codigo = largo == 1 ? c : c & (0x7Fu >> largo);
    for (size_t k = 1; k < largo; ++k)
        codigo = codigo << 6 | ((unsigned char) t[i + k] & 0x3Fu);
    return { codigo, largo };
}

char en (std::string_view t, size_t k)
{
    return k < t.size() ? t[k] : '\0';
}

char minuscula (std::string_view t, size_t k) // of a letter
{
    return (char) (en (t, k) | 0x20);
}

// Where the text starts after its white space: what iswspace takes as such,
// character by character, as for the framework.
size_t saltarEspacios (std::string_view t)
{
    size_t i = 0;
    while (i < t.size())
    {
        const auto [codigo, largo] = caracterEn (t, i);
        if (std::iswspace ((std::wint_t) codigo) == 0)
            break;
        i += largo;
    }
    return i;
}

// A value's digits as the framework keeps them, written out for one
// correctly rounded conversion, as they are there.
struct Cifras
{
    char texto[32]; // sign, 18 digits, point, "e-", 3 digits
    size_t n = 0;
    int significativas = 0;
    std::int64_t exponente = 0;
    bool cerosIniciales = false;
};

// The digits and point from t[i] on, leaving i past them. The framework keeps
// the first 18 significant digits (17 and one to round on); those of the
// integer part beyond them raise the exponent, those of the fraction beyond
// them are dropped. Zeros before the first other digit of the integer part
// are no significant digits; zeros of the fraction are.
Cifras leerCifras (std::string_view t, size_t& i, bool negativo)
{
    constexpr int significativasMaximas = 18;
    Cifras m;
    if (negativo)
        m.texto[m.n++] = '-';
    bool punto = false;
    for (;; ++i)
    {
        const char c = en (t, i);
        if (c == '.' && !punto)
        {
            punto = true;
            m.texto[m.n++] = '.';
            continue;
        }
        if (!esDigito (c))
            break;
        if (m.significativas >= significativasMaximas)
            m.exponente += punto ? 0 : 1;
        else if (!punto && m.significativas == 0 && c == '0')
            m.cerosIniciales = true;
        else
        {
            m.texto[m.n++] = c;
            ++m.significativas;
        }
    }
    return m;
}

// `digitos` (an exponent's, leading zeros and all) as the exponent the value is read with.
std::int64_t exponenteAcotado (std::string_view digitos)
{
    constexpr std::int64_t maximo = 999'999'999; // nine digits
    std::int64_t e = 0;
    for (const char c : digitos)
        e = std::min (e * 10 + (c - '0'), maximo);
    return e;
}

// The exponent written after the 'e' at t[desde - 1]: its sign and digits.
std::int64_t exponenteEscrito (std::string_view t, size_t desde)
{
    const bool menos = en (t, desde) == '-';
    if (menos || en (t, desde) == '+')
        ++desde;
    auto hasta = desde;
    while (esDigito (en (t, hasta)))
        ++hasta;
    const auto leido = exponenteAcotado (t.substr (std::min (desde, t.size()), hasta - desde));
    return menos ? -leido : leido;
}

// Appends the exponent as the framework writes it, as three characters, the
// hundreds first as a char: past 999, which only the extra digits of an
// integer part can reach with no exponent in the text, that character is
// seldom a digit, and the number then ends before the exponent.
void escribirExponente (Cifras& m)
{
    m.texto[m.n++] = 'e';
    if (m.exponente < 0)
        m.texto[m.n++] = '-';
    auto e = (int) (m.exponente < 0 ? -m.exponente : m.exponente);
    m.texto[m.n++] = (char) ('0' + (char) (e / 100));
    e %= 100;
    m.texto[m.n++] = (char) ('0' + e / 10);
    m.texto[m.n++] = (char) ('0' + e % 10);
}
} // namespace

std::string_view textoDe (const void* datos, int tamano)
{
    if (datos == nullptr || tamano <= 8 || juce::ByteOrder::littleEndianInt (datos) != marcaBloque)
        return {};
    const auto declarada = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (datos, 4));
    if (declarada <= 0)
        return {};
    const auto* texto = static_cast<const char*> (datos) + 8;
    return { texto, ::strnlen (texto, (size_t) juce::jmin (declarada, tamano - 8)) };
}

std::unique_ptr<juce::XmlElement> leer (const void* datos, int tamano)
{
    const auto texto = textoDe (datos, tamano);
    auto xml = texto.empty() ? nullptr : leerXml (texto);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (raiz))
        return nullptr;
    return xml;
}

double leerValor (std::string_view t)
{
    constexpr auto infinito = std::numeric_limits<double>::infinity();
    size_t i = saltarEspacios (t);
    const bool negativo = en (t, i) == '-';
    if (negativo || en (t, i) == '+')
        ++i;
    if (minuscula (t, i) == 'n') // "nan", or no number
        return 0.0;
    if (minuscula (t, i) == 'i')
        return minuscula (t, i + 1) == 'n' && minuscula (t, i + 2) == 'f' ? (negativo ? -infinito : infinito) : 0.0;

    auto m = leerCifras (t, i, negativo);
    if (m.significativas == 0 && !m.cerosIniciales)
        return 0.0;

    bool conExponente = m.exponente > 0;
    if (minuscula (t, i) == 'e')
    {
        conExponente = true;
        m.exponente += exponenteEscrito (t, i + 1);
        if (m.exponente < std::numeric_limits<double>::min_exponent10 - 1)
            return negativo ? -0.0 : 0.0;
        if (m.exponente > std::numeric_limits<double>::max_exponent10 + 1)
            return negativo ? -infinito : infinito;
    }
    if (conExponente)
        escribirExponente (m);

    // Text with no digit to convert ("0", "-0.", "0e5" in the framework's
    // writing) reads as 0; a value beyond a double's range as infinity or 0.
    double valor = 0.0;
    if (std::from_chars (m.texto, m.texto + m.n, valor).ec == std::errc::result_out_of_range)
        valor = m.exponente > 0 ? (negativo ? -infinito : infinito) : (negativo ? -0.0 : 0.0);
    return valor;
}

juce::ValueTree leerArbol (const void* datos, int tamano)
{
    const auto xml = leer (datos, tamano);
    if (xml == nullptr)
        return {};
    auto arbol = juce::ValueTree::fromXml (*xml);

    // Each parameter takes its value from the children carrying its id,
    // whatever their type: those values are read here as numbers.
    static const juce::Identifier id ("id"), valor ("value");
    for (auto hijo : arbol)
    {
        const auto& texto = hijo[valor];
        if (!texto.isString())
            continue;
        const auto nombre = hijo[id].toString();
        if (buscarParametro (std::string_view (nombre.toRawUTF8(), nombre.getNumBytesAsUTF8())) == nullptr)
            continue;
        const auto cadena = texto.toString();
        hijo.setProperty (valor, leerValor ({ cadena.toRawUTF8(), cadena.getNumBytesAsUTF8() }), nullptr);
    }
    return arbol;
}
} // namespace fervox::estado
