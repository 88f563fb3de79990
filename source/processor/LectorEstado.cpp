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

// `digitos` (an exponent's, leading zeros and all) as the exponent the value is read with.
std::int64_t exponenteAcotado (std::string_view digitos)
{
    constexpr std::int64_t maximo = 999'999'999; // nine digits
    std::int64_t e = 0;
    for (const char c : digitos)
        e = std::min (e * 10 + (c - '0'), maximo);
    return e;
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
    const auto en = [t] (size_t k) { return k < t.size() ? t[k] : '\0'; };
    const auto minuscula = [&en] (size_t k) { return (char) (en (k) | 0x20); }; // of a letter

    // White space is what iswspace takes as such, character by character, as for the framework.
    size_t i = 0;
    while (i < t.size())
    {
        const auto [codigo, largo] = caracterEn (t, i);
        if (std::iswspace ((std::wint_t) codigo) == 0)
            break;
        i += largo;
    }
    const bool negativo = en (i) == '-';
    if (negativo || en (i) == '+')
        ++i;
    if (minuscula (i) == 'n') // "nan", or no number
        return 0.0;
    if (minuscula (i) == 'i')
        return minuscula (i + 1) == 'n' && minuscula (i + 2) == 'f' ? (negativo ? -infinito : infinito) : 0.0;

    // The framework keeps the first 18 significant digits (17 and one to round
    // on); those of the integer part beyond them raise the exponent, those of
    // the fraction beyond them are dropped. Zeros before the first other digit
    // of the integer part are no significant digits; zeros of the fraction are.
    // The digits go to one correctly rounded conversion, as they do there.
    constexpr int significativasMaximas = 18;
    char numero[32]; // sign, 18 digits, point, "e-", 3 digits
    size_t n = 0;
    if (negativo)
        numero[n++] = '-';
    int significativas = 0;
    std::int64_t exponente = 0;
    bool punto = false, cerosIniciales = false;
    for (;; ++i)
    {
        const char c = en (i);
        if (c == '.' && !punto)
        {
            punto = true;
            numero[n++] = '.';
            continue;
        }
        if (!esDigito (c))
            break;
        if (significativas >= significativasMaximas)
            exponente += punto ? 0 : 1;
        else if (!punto && significativas == 0 && c == '0')
            cerosIniciales = true;
        else
        {
            numero[n++] = c;
            ++significativas;
        }
    }
    if (significativas == 0 && !cerosIniciales)
        return 0.0;

    bool escribirExponente = exponente > 0;
    if (minuscula (i) == 'e')
    {
        escribirExponente = true;
        auto desde = i + 1;
        const bool menos = en (desde) == '-';
        if (menos || en (desde) == '+')
            ++desde;
        auto hasta = desde;
        while (esDigito (en (hasta)))
            ++hasta;
        const auto leido = exponenteAcotado (t.substr (std::min (desde, t.size()), hasta - desde));
        exponente += menos ? -leido : leido;
        if (exponente < std::numeric_limits<double>::min_exponent10 - 1)
            return negativo ? -0.0 : 0.0;
        if (exponente > std::numeric_limits<double>::max_exponent10 + 1)
            return negativo ? -infinito : infinito;
    }
    // The framework writes the exponent as three characters, the hundreds
    // first as a char: past 999, which only the extra digits of an integer
    // part can reach with no exponent in the text, that character is seldom a
    // digit, and the number then ends before the exponent.
    if (escribirExponente)
    {
        numero[n++] = 'e';
        if (exponente < 0)
            numero[n++] = '-';
        auto e = (int) (exponente < 0 ? -exponente : exponente);
        numero[n++] = (char) ('0' + (char) (e / 100));
        e %= 100;
        numero[n++] = (char) ('0' + e / 10);
        numero[n++] = (char) ('0' + e % 10);
    }

    // Text with no digit to convert ("0", "-0.", "0e5" in the framework's
    // writing) reads as 0; a value beyond a double's range as infinity or 0.
    double valor = 0.0;
    if (std::from_chars (numero, numero + n, valor).ec == std::errc::result_out_of_range)
        valor = exponente > 0 ? (negativo ? -infinito : infinito) : (negativo ? -0.0 : 0.0);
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
