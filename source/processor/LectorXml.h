#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

// The one parser of XML that comes from outside (a host's saved project, a
// state file): it reads the text once, without recursion, and builds the tree
// itself, so no other parser ever sees the text.
namespace fervox::estado
{
// What a document may hold, far above anything any version of the plug-in
// writes (a root and one PARAM element with two attributes per parameter: two
// levels, seven elements, twelve attributes). The depth bounds the recursion
// of whatever walks the tree later (the deepest allowed tree restores within
// a 256 KB stack, sanitizers included); the counts bound the time: every
// distinct name becomes a pooled string whose insertion costs time in
// proportion to the pool, and an element's attributes are set one by one,
// each after a look through those before it.
inline constexpr int profundidadMaxima = 64;
inline constexpr int elementosMaximos = 4096;
inline constexpr int atributosMaximos = 16384;
inline constexpr int atributosPorElemento = 256;

// The tree of `texto` (UTF-8) if it is a well-formed XML document of the kind
// a state block holds, or null. Held to XML 1.0 and narrower where no saved
// block needs more: an optional declaration (version 1.0, UTF-8) at the very
// start; comments, but no processing instructions and no document type;
// names of ASCII letters, digits and "_:.-". The tree has the elements, their
// attributes in document order and their text, with line ends and attribute
// values normalised and the references XML allows decoded; runs of text that
// are only white space are left out, as the framework's own trees do.
std::unique_ptr<juce::XmlElement> leerXml (std::string_view texto);
} // namespace fervox::estado
