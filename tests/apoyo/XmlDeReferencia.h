#pragma once

// An independent reading of XML, by expat, to hold the plug-in's own reader
// to: both give the tree as one string (elements, their attributes in order,
// runs of text that are not only white space), so that equal strings mean
// equal trees.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

namespace referencia
{
// The tree expat reads in `texto`, or nothing if it finds no well-formed document there.
std::optional<std::string> segunExpat (std::string_view texto);

// The same string for a tree that the plug-in's reader made.
std::string deArbol (const juce::XmlElement& raiz);
} // namespace referencia
