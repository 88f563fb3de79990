/*
 * Flattens an XML tree to a string by two routes: expat's callbacks while it parses, and a
 * recursive walk over a finished JUCE tree. Both write through campo with the same marks, so a
 * change to one route's format must be made in the other. For example, <a b="c">x</a> gives
 * E1:aA1:bV1:cT1:x/ either way.
 */
#include "XmlDeReferencia.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace referencia
{
namespace
{
// A field of the string: its kind, its length, its bytes.
void campo (std::string& s, char tipo, std::string_view valor)
{
    s += tipo;
    // The byte count goes before the value, so a ':' or '/' inside it cannot pass for structure.
    s += std::to_string (valor.size());
    s += ':';
    s += valor;
}

bool soloEspacio (std::string_view t)
{
    // True for empty text too, so two tags in a row add no T field.
    return std::all_of (t.begin(), t.end(), [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

struct Lectura
{
    std::string arbol, texto;

    // The text since the last tag, if it is more than white space.
    void volcar()
    {
        if (!soloEspacio (texto))
            campo (arbol, 'T', texto);
        texto.clear();
    }
};

void XMLCALL alAbrir (void* datos, const XML_Char* nombre, const XML_Char** atributos)
{
    auto& l = *static_cast<Lectura*> (datos);
    l.volcar();
    campo (l.arbol, 'E', nombre);
    for (int k = 0; atributos[k] != nullptr; k += 2)
    {
        campo (l.arbol, 'A', atributos[k]);
        campo (l.arbol, 'V', atributos[k + 1]);
    }
}

void XMLCALL alCerrar (void* datos, const XML_Char*)
{
    auto& l = *static_cast<Lectura*> (datos);
    l.volcar();
    l.arbol += '/';
}

void XMLCALL alLeerTexto (void* datos, const XML_Char* texto, int largo)
{
    // Expat may hand over one run of text in several calls; the pieces are joined here and judged
    // whole at the next tag.
    static_cast<Lectura*> (datos)->texto.append (texto, (size_t) largo);
}

void escribir (std::string& s, const juce::XmlElement& e)
{
    if (e.isTextElement())
    {
        if (!soloEspacio (e.getText().toStdString()))
            campo (s, 'T', e.getText().toStdString());
        return;
    }
    campo (s, 'E', e.getTagName().toStdString());
    for (int k = 0; k < e.getNumAttributes(); ++k)
    {
        campo (s, 'A', e.getAttributeName (k).toStdString());
        campo (s, 'V', e.getAttributeValue (k).toStdString());
    }
    for (auto* hijo : e.getChildIterator())
        escribir (s, *hijo);
    s += '/';
}
} // namespace

std::optional<std::string> segunExpat (std::string_view texto)
{
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype (&XML_ParserFree)> lector (
        XML_ParserCreate (nullptr), &XML_ParserFree);
    Lectura l;
    XML_SetUserData (lector.get(), &l);
    XML_SetElementHandler (lector.get(), alAbrir, alCerrar);
    XML_SetCharacterDataHandler (lector.get(), alLeerTexto);
    // XML_TRUE marks this as the last piece, so a document left unclosed is an error.
    if (XML_Parse (lector.get(), texto.data(), (int) texto.size(), XML_TRUE) != XML_STATUS_OK)
        return std::nullopt;
    return l.arbol;
}

std::string deArbol (const juce::XmlElement& raiz)
{
    std::string s;
    escribir (s, raiz);
    return s;
}
} // namespace referencia
