#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one reader of state blocks, for the plug-in's restore and for the
// renderer's --state-in alike. A block is the framework's binary envelope
// ("VC2!", a length, single-line XML, a zero byte) around the parameter tree.
namespace fervox::estado
{
// The root element of every block this plug-in writes.
inline constexpr const char* raiz = "FERVOX808";

// What a block may hold, far above anything any version of the plug-in
// writes (a root and one PARAM element with two attributes per parameter:
// two levels, seven elements, twelve attributes). Blocks beyond them are
// refused before the framework's parser sees them: it recurses once per level
// of nesting, so depth is bounded by the stack of the host's thread (the
// deepest allowed tree restores within a 256 KB stack, sanitizers included),
// and every distinct element or attribute name becomes a pooled string whose
// insertion costs time in proportion to the pool, so the counts bound the
// time a block of any size can take.
inline constexpr int profundidadMaxima = 64;
inline constexpr int elementosMaximos = 4096;
inline constexpr int atributosMaximos = 16384;

// The XML tree in a block, read as the framework reads it (a block cut short
// is read as far as it goes), or null for a block this plug-in could not
// have written: no envelope, text that is not UTF-8, another root element, a
// document type, a processing instruction after the leading declaration
// (on which the framework's parser can loop for ever), a tag the framework
// would read otherwise than XML does, an "&" that starts no reference XML
// allows, an attribute twice on one element, or
// more nesting, elements or attributes than the bounds above.
std::unique_ptr<juce::XmlElement> leer (const void* datos, int tamano);

// A value's text with every exponent longer than nine digits written as nine nines,
// keeping its sign. The framework reads an exponent's digits into an int with no bound,
// which overflows; an exponent of nine digits already takes any value to infinity or
// zero, as the longer one does, whatever the digits before it.
juce::String conExponentesAcotados (const juce::String& texto);
} // namespace fervox::estado
