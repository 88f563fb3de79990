// The state reader's XML parser against expat: every document it accepts,
// expat reads as well-formed and finds the same tree in.

#include "EstadosHostiles.h"
#include "XmlDeReferencia.h"
#include "processor/LectorXml.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
namespace e = fervox::estado;

// Accepted: the reader's tree must be expat's.
void comoExpat (const std::string& texto)
{
    const auto arbol = e::leerXml (texto);
    // A fatal assertion returns from this helper alone, so the caller's loop goes on to its next
    // text. This check and the one on esperado must come before the comparison, which dereferences
    // both.
    ASSERT_NE (arbol, nullptr);
    const auto esperado = referencia::segunExpat (texto);
    ASSERT_TRUE (esperado.has_value()) << "expat refuses what the reader accepts";
    EXPECT_EQ (referencia::deArbol (*arbol), *esperado);
}

// The trailing space puts white space between the declaration and a root appended to it, and on
// its own it leaves a document with no root. Being a std::string, it can be joined to literals
// with +.
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

TEST (LectorXml, AcceptedDocumentsGiveExpatsTree)
{
    // No expected trees are written here, since expat supplies them. A raw CR LF becomes one line
    // feed in text but a space in an attribute, while a character reference such as &#13; keeps
    // its character. A > straight after the opening of a comment does not close it, so the comment
    // runs on and swallows what looks like an element X.
    const std::string casos[] = {
        decl + "<FERVOX808><PARAM id=\"drive\" value=\"12.0\"/></FERVOX808>",
        "<R/>",
        "<?xml version='1.0'?><R/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<!-- c --><R a = 'x' b=\"y\" ></R >\n<!---->",
        "<R a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x1F600;&#x10FFFF;&#9;&#10;&#13;\">&amp;&#10;&#0000065;</R>",
        "<R a=\"tab\there\r\nline\rend\nlf\">text\r\nwith\rline\nends</R>",
        "<R>a<!-- between -->b<![CDATA[<N>&amp;\r\n]]>c<X/>d</R>",
        "<R>  <X/>\n\t<Y> </Y>&#32;</R>",
        "<R><!--> <X a=\"--></R>",
        "<R><!---> --></R>",
        "<_r:1.-x><a.b-c:d_e z=\"\"/></_r:1.-x>",
        "<R a=\"\xc3\xb1 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\">\xc3\xa1</R>",
        "<R>]]&gt; ]] ></R>",
    };
    for (const auto& texto : casos)
    {
        // Failures are raised inside the helper, at the same place for every case, so the trace
        // tells which text was at fault.
        SCOPED_TRACE (texto);
        comoExpat (texto);
    }
}

TEST (LectorXml, RefusesWhatIsNotAWellFormedDocumentOfItsKind)
{
    struct Caso
    {
        const char* nombre;
        std::string texto;
    };
    // Some of these are well-formed XML, such as the document type and the processing
    // instructions. The reader takes a narrower set, so agreement with expat runs one way and this
    // table asks only for a refusal. Among the byte cases, C0 BC would decode to 0x3C, the < sign,
    // and E2 82 lacks the last byte of a three-byte character.
    const Caso casos[] = {
        { "empty", "" },
        { "only a declaration", decl },
        { "white space before the declaration", " " + decl + "<R/>" },
        { "another version", "<?xml version=\"1.1\"?><R/>" },
        { "another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R/>" },
        { "declaration items out of order", "<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\"?><R/>" },
        { "a processing instruction", "<?x y?><R/>" },
        { "a processing instruction inside", "<R><?x y?></R>" },
        { "a document type", "<!DOCTYPE R><R/>" },
        { "an element left open", "<R><X>" },
        { "the wrong end tag", "<R><X></R></X>" },
        { "two roots", "<R/><R/>" },
        { "text after the root", "<R/>x" },
        { "text before the root", "x<R/>" },
        { "nesting after the root", "<R/><N><N>" },
        { "attributes with no space between", "<R a=\"1\"b=\"2\"/>" },
        { "an unquoted attribute", "<R a=1/>" },
        { "an attribute twice", "<R a=\"1\" a=\"2\"/>" },
        { "< in an attribute", "<R a=\"<\"/>" },
        { "an attribute with no value", "<R a/>" },
        { "a name starting with a digit", "<1R/>" },
        { "a name beyond ASCII", "<R\xc3\xb1/>" },
        { "a stray ampersand", "<R>a & b;</R>" },
        { "an unknown entity", "<R>&nbsp;</R>" },
        { "a reference to character 0", "<R>&#0;</R>" },
        { "a reference to a control character", "<R a=\"&#17;\"/>" },
        { "a reference to a surrogate", "<R>&#xD800;</R>" },
        { "a reference to U+FFFE", "<R>&#xFFFE;</R>" },
        { "a reference past the last code point", "<R>&#x110000;</R>" },
        { "a reference with no digits", "<R>&#;</R>" },
        { "a reference with no end", "<R>&#65</R>" },
        { "]]> in text", "<R>]]></R>" },
        { "a comment with -- inside", "<R><!-- a -- b --></R>" },
        { "a comment ending in --->", "<R><!-- a ---></R>" },
        { "a comment left open", "<R><!-- </R>" },
        { "CDATA left open", "<R><![CDATA[ </R>" },
        { "a control character", "<R>\x01</R>" },
        { "U+FFFF written out", "<R>\xef\xbf\xbf</R>" },
        { "an overlong form", "<R>\xc0\xbc</R>" },
        { "a surrogate written out", "<R>\xed\xa0\x80</R>" },
        { "text cut inside a character", "<R>\xe2\x82" },
        { "a byte order mark", "\xef\xbb\xbf<R/>" },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        EXPECT_EQ (e::leerXml (c.texto), nullptr);
    }
}

TEST (LectorXml, EveryHostileBlockItAcceptsGivesExpatsTree)
{
    for (const auto& b : hostiles::todos())
    {
        SCOPED_TRACE (b.nombre);
        const auto texto = e::textoDe (b.datos.getData(), (int) b.datos.getSize());
        // Either answer is allowed here: a refusal passes with no further check, and an acceptance
        // obliges the tree to match expat's.
        if (e::leerXml (texto) != nullptr)
            comoExpat (std::string (texto));
    }
}
} // namespace
