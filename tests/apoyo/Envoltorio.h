#pragma once

// A state block around any text, as the framework's copyXmlToBinary wraps the
// XML it writes: the mark "VC2!", the text's length, the text, a zero byte. A
// declared length of its own makes a damaged block.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace envoltorio
{
inline juce::MemoryBlock envolver (const std::string& texto, std::optional<int> longitudDeclarada = {})
{
    juce::MemoryBlock b;
    juce::MemoryOutputStream out (b, false);
    out.write ("VC2!", 4);
    out.writeInt (longitudDeclarada.value_or ((int) texto.size()));
    out.write (texto.data(), texto.size());
    out.writeByte (0);
    out.flush();
    return b;
}
} // namespace envoltorio
