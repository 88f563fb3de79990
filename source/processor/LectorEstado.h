#pragma once

#include "LectorXml.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

// The one reader of state blocks, for the plug-in's restore and for the
// renderer's --state-in alike. A block is the framework's binary envelope
// ("VC2!", a length, single-line XML, a zero byte) around the parameter tree.
namespace fervox::estado
{
// The root element of every block this plug-in writes.
inline constexpr const char* raiz = "FERVOX808";

// The XML text of a block: from byte 8, as far as the declared length, the
// block's end and its first zero byte allow (a block cut short is read as far
// as it goes). Empty for a block with no envelope or a length of 0 or less.
std::string_view textoDe (const void* datos, int tamano);

// The block's tree, read by leerXml, or null for a block this plug-in could
// not have written: no envelope, text that is not a well-formed document
// within leerXml's bounds, or another root element than raiz (in any case).
std::unique_ptr<juce::XmlElement> leer (const void* datos, int tamano);

// A value's text with every exponent longer than nine digits written as nine nines,
// keeping its sign. The framework reads an exponent's digits into an int with no bound,
// which overflows; an exponent of nine digits already takes any value to infinity or
// zero, as the longer one does, whatever the digits before it.
juce::String conExponentesAcotados (const juce::String& texto);
} // namespace fervox::estado
