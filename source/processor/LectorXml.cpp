#include "LectorXml.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fervox::estado
{
namespace
{
bool esEspacio (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool esLetra (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool esDigito (char c)
{
    return c >= '0' && c <= '9';
}

// The value of a digit in base 10 or 16, or -1.
int valorDeCifra (char c, int base)
{
    if (esDigito (c))
        return c - '0';
    const char minuscula = (char) (c | 0x20);
    return base == 16 && minuscula >= 'a' && minuscula <= 'f' ? minuscula - 'a' + 10 : -1;
}

bool empiezaNombre (char c)
{
    return esLetra (c) || c == '_' || c == ':';
}

bool sigueNombre (char c)
{
    return empiezaNombre (c) || esDigito (c) || c == '-' || c == '.';
}

// The characters XML 1.0 allows in a document (its production Char).
bool esCaracterXml (std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) of
// characters XML allows, every one of them.
bool sonCaracteresXml (std::string_view t)
{
    for (size_t i = 0; i < t.size();)
    {
        const auto c = (unsigned char) t[i];
        if (c < 0x80)
        {
            if (!esCaracterXml (c))
                return false;
            ++i;
            continue;
        }
        size_t largo = 0;
        unsigned minimo = 0x80, maximo = 0xBF; // the bounds of the second byte
        std::uint32_t codigo = 0;
        if (c >= 0xC2 && c <= 0xDF)
            largo = 2, codigo = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            largo = 3, codigo = c & 0x0Fu;
            minimo = c == 0xE0 ? 0xA0 : 0x80;
            maximo = c == 0xED ? 0x9F : 0xBF;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            largo = 4, codigo = c & 0x07u;
            minimo = c == 0xF0 ? 0x90 : 0x80;
            maximo = c == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (t.size() - i < largo)
            return false;
        for (size_t k = 1; k < largo; ++k)
        {
            const auto b = (unsigned char) t[i + k];
            if (b < (k == 1 ? minimo : 0x80) || b > (k == 1 ? maximo : 0xBF))
                return false;
            codigo = codigo << 6 | (b & 0x3Fu);
        }
        if (!esCaracterXml (codigo))
            return false;
        i += largo;
    }
    return true;
}

void anadirUtf8 (std::string& s, std::uint32_t c)
{
    if (c < 0x80)
        s += (char) c;
    else if (c < 0x800)
        s += { (char) (0xC0 | c >> 6), (char) (0x80 | (c & 0x3F)) };
    else if (c < 0x10000)
        s += { (char) (0xE0 | c >> 12), (char) (0x80 | (c >> 6 & 0x3F)), (char) (0x80 | (c & 0x3F)) };
    else
        s += { (char) (0xF0 | c >> 18), (char) (0x80 | (c >> 12 & 0x3F)), (char) (0x80 | (c >> 6 & 0x3F)),
               (char) (0x80 | (c & 0x3F)) };
}

juce::String cadena (std::string_view t)
{
    return juce::String::fromUTF8 (t.data(), (int) t.size());
}

// One pass over the text. The elements made so far whose parent is still
// open wait in `nodos`, in document order, each open element's children after
// it; when an element closes, its children move into it. Everything made is
// owned here until the root is handed out, so a refusal anywhere frees it all.
class Lector
{
public:
    explicit Lector (std::string_view t)
        : texto (t)
    {
    }

    std::unique_ptr<juce::XmlElement> leer()
    {
        if (!sonCaracteresXml (texto) || (empieza ("<?xml") && !declaracion()) || !miscelanea() || !empieza ("<") ||
            !etiquetaDeInicio())
            return nullptr;
        while (!abiertos.empty())
            if (!contenido())
                return nullptr;
        if (!miscelanea() || i != texto.size())
            return nullptr;
        return std::move (nodos.front());
    }

private:
    struct Abierto
    {
        std::string_view nombre;
        juce::XmlElement* elemento;
        size_t primerHijo; // in nodos
    };

    bool empieza (std::string_view prefijo) const { return texto.substr (i, prefijo.size()) == prefijo; }
    char en (size_t k) const { return k < texto.size() ? texto[k] : '\0'; }

    bool saltarEspacios()
    {
        const auto antes = i;
        while (esEspacio (en (i)))
            ++i;
        return i > antes;
    }

    bool saltar (std::string_view marca)
    {
        if (!empieza (marca))
            return false;
        i += marca.size();
        return true;
    }

    std::string_view nombre()
    {
        const auto desde = i;
        if (empiezaNombre (en (i)))
            while (sigueNombre (en (++i)))
                ;
        return texto.substr (desde, i - desde);
    }

    // S? "=" S?
    bool igual()
    {
        saltarEspacios();
        const bool hay = saltar ("=");
        saltarEspacios();
        return hay;
    }

    // One item of the declaration, `nombre = "valor"`, its value into `valor`.
    bool itemDeclaracion (std::string_view clave, std::string_view& valor)
    {
        if (!saltar (clave) || !igual())
            return false;
        const char comilla = en (i);
        const auto cierre = texto.find (comilla, i + 1);
        if ((comilla != '"' && comilla != '\'') || cierre == std::string_view::npos)
            return false;
        valor = texto.substr (i + 1, cierre - i - 1);
        i = cierre + 1;
        return true;
    }

    // <?xml version="1.0" [encoding="UTF-8"] [standalone="yes|no"] ?>
    bool declaracion()
    {
        std::string_view valor;
        i += 5;
        if (!saltarEspacios() || !itemDeclaracion ("version", valor) || valor != "1.0")
            return false;
        bool espacio = saltarEspacios();
        if (espacio && empieza ("encoding"))
        {
            if (!itemDeclaracion ("encoding", valor) || !cadena (valor).equalsIgnoreCase ("UTF-8"))
                return false;
            espacio = saltarEspacios();
        }
        if (espacio && empieza ("standalone"))
        {
            if (!itemDeclaracion ("standalone", valor) || (valor != "yes" && valor != "no"))
                return false;
            saltarEspacios();
        }
        return saltar ("?>");
    }

    // A comment: "--" may appear only as its end.
    bool comentario()
    {
        const auto fin = texto.find ("--", i + 4);
        if (fin == std::string_view::npos || en (fin + 2) != '>')
            return false;
        i = fin + 3;
        return true;
    }

    // White space and comments, before and after the root.
    bool miscelanea()
    {
        for (;;)
        {
            saltarEspacios();
            if (!empieza ("<!--"))
                return true;
            if (!comentario())
                return false;
        }
    }

    // A reference at "&", its character appended to `destino`: one of the
    // five named ones or a character's number, of a character XML allows.
    bool referencia (std::string& destino)
    {
        static constexpr std::pair<std::string_view, char> nombradas[] = {
            { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' }
        };
        for (const auto& [marca, caracter] : nombradas)
            if (saltar (marca))
            {
                destino += caracter;
                return true;
            }

        const int base = saltar ("&#x") ? 16 : saltar ("&#") ? 10 : 0;
        if (base == 0)
            return false;
        std::uint32_t codigo = 0;
        const auto desde = i;
        for (int d; (d = valorDeCifra (en (i), base)) >= 0; ++i)
            if ((codigo = codigo * (std::uint32_t) base + (std::uint32_t) d) > 0x10FFFF)
                return false;
        if (i == desde || !saltar (";") || !esCaracterXml (codigo))
            return false;
        anadirUtf8 (destino, codigo);
        return true;
    }

    // A quoted attribute value, normalised as XML does: each line end, tab
    // or line feed written in it reads as one space.
    bool valorDeAtributo (std::string& valor)
    {
        const char comilla = en (i);
        if (comilla != '"' && comilla != '\'')
            return false;
        for (++i; i < texto.size();)
        {
            const char c = texto[i];
            if (c == comilla)
            {
                ++i;
                return true;
            }
            if (c == '<' || (c == '&' && !referencia (valor)))
                return false;
            if (c == '&')
                continue;
            valor += esEspacio (c) ? ' ' : c;
            i += c == '\r' && en (i + 1) == '\n' ? 2u : 1u;
        }
        return false;
    }

    // A start tag at "<": the element joins its parent's children and, unless
    // it is empty, becomes the open one.
    bool etiquetaDeInicio()
    {
        ++i;
        const auto etiqueta = nombre();
        if (etiqueta.empty() || ++elementos > elementosMaximos)
            return false;

        atributos.clear();
        bool vacio = false;
        for (;;)
        {
            const bool espacio = saltarEspacios();
            if (saltar ("/>"))
            {
                vacio = true;
                break;
            }
            if (saltar (">"))
                break;
            const auto clave = nombre();
            std::string valor;
            if (!espacio || clave.empty() || !igual() || !valorDeAtributo (valor) ||
                (int) atributos.size() >= atributosPorElemento || ++totalAtributos > atributosMaximos)
                return false;
            atributos.emplace_back (clave, std::move (valor));
        }
        if (!sinRepetidos() || (!vacio && (int) abiertos.size() >= profundidadMaxima))
            return false;

        volcarTexto();
        auto elemento = std::make_unique<juce::XmlElement> (cadena (etiqueta));
        for (const auto& [clave, valor] : atributos)
            elemento->setAttribute (juce::Identifier (cadena (clave)), cadena (valor));
        if (!vacio)
            abiertos.push_back ({ etiqueta, elemento.get(), nodos.size() + 1 });
        nodos.push_back (std::move (elemento));
        return true;
    }

    bool sinRepetidos()
    {
        claves.clear();
        for (const auto& a : atributos)
            claves.push_back (a.first);
        std::sort (claves.begin(), claves.end());
        return std::adjacent_find (claves.begin(), claves.end()) == claves.end();
    }

    // An end tag at "</", which must name the open element: its children move into it.
    bool etiquetaDeFin()
    {
        i += 2;
        const auto etiqueta = nombre();
        saltarEspacios();
        if (!saltar (">") || etiqueta != abiertos.back().nombre)
            return false;

        volcarTexto();
        const auto& abierto = abiertos.back();
        for (auto k = nodos.size(); k-- > abierto.primerHijo;)
            abierto.elemento->prependChildElement (nodos[k].release());
        nodos.resize (abierto.primerHijo);
        abiertos.pop_back();
        return true;
    }

    // Character data up to the next markup or reference; "]]>" may not stand in it.
    bool caracteres()
    {
        auto fin = texto.find_first_of ("<&", i);
        fin = fin == std::string_view::npos ? texto.size() : fin;
        if (texto.substr (i, fin - i).find ("]]>") != std::string_view::npos)
            return false;
        anadirTexto (fin);
        return true;
    }

    bool seccionCdata()
    {
        i += 9;
        const auto fin = texto.find ("]]>", i);
        if (fin == std::string_view::npos)
            return false;
        anadirTexto (fin);
        i = fin + 3;
        return true;
    }

    // texto[i, fin) to the pending text, each line end ("\r\n", "\r") read as "\n".
    void anadirTexto (size_t fin)
    {
        for (; i < fin; ++i)
        {
            if (texto[i] == '\r' && en (i + 1) == '\n')
                ++i;
            pendiente += texto[i] == '\r' ? '\n' : texto[i];
        }
    }

    // One piece of the open element's content.
    bool contenido()
    {
        if (i >= texto.size())
            return false; // an element left open
        if (empieza ("</"))
            return etiquetaDeFin();
        if (empieza ("<!--"))
            return comentario();
        if (empieza ("<![CDATA["))
            return seccionCdata();
        if (empieza ("<!") || empieza ("<?"))
            return false; // a document type or a processing instruction
        if (empieza ("<"))
            return etiquetaDeInicio();
        if (empieza ("&"))
            return referencia (pendiente);
        return caracteres();
    }

    // The text gathered since the last tag becomes a child of the open
    // element, unless it is only white space.
    void volcarTexto()
    {
        if (std::any_of (pendiente.begin(), pendiente.end(), [] (char c) { return !esEspacio (c); }))
            nodos.emplace_back (juce::XmlElement::createTextElement (cadena (pendiente)));
        pendiente.clear();
    }

    std::string_view texto;
    size_t i = 0;
    int elementos = 0, totalAtributos = 0;
    std::vector<std::unique_ptr<juce::XmlElement>> nodos;
    std::vector<Abierto> abiertos;
    std::string pendiente;                                           // text of the open element not yet in the tree
    std::vector<std::pair<std::string_view, std::string>> atributos; // of the tag being read
    std::vector<std::string_view> claves;
};
} // namespace

std::unique_ptr<juce::XmlElement> leerXml (std::string_view texto)
{
    return Lector (texto).leer();
}
} // namespace fervox::estado
