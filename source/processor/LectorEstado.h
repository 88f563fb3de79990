#pragma once

#include "LectorXml.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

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

// The number a parameter takes from the text (UTF-8) of its "value": the
// number the framework's reader finds at the start of the text, white space
// first, with two differences. An exponent's digits count for no more than
// nine nines (the framework reads them into an int with no bound; nine digits
// already take any value to infinity or zero, as more do). And "nan" reads as
// 0, as any other text that is not a number does: no range can limit it, and
// a parameter holding it would silence the plug-in for good.
double leerValor (std::string_view texto);

// The block's parameter tree, as the parameter state takes it, or an invalid
// tree for a block that leer refuses. It is leer's tree with each child that
// names a parameter holding its value as the number leerValor reads (a value
// that is binary data is left as it is); everything else, other children's
// values among it, stays as the block has it, and is written back.
juce::ValueTree leerArbol (const void* datos, int tamano);
} // namespace fervox::estado
