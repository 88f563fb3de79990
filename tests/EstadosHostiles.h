#pragma once

// State blocks that a damaged or hostile project can hand to a restore: the
// state fuzzer's corpus (FERVOX_CORPUS_ESTADO), which keeps every input that
// once failed and the nested trees below. The plug-in's restore and the
// renderer's --state-in both run through this one table.

#include "Envoltorio.h"
#include "processor/LectorEstado.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace hostiles
{
struct Bloque
{
    std::string nombre;
    juce::MemoryBlock datos;
};

using envoltorio::envolver;

// A FERVOX808 root holding drive = 20 and, under a foreign element, a chain
// of nested elements: `niveles` levels in all, the root counted. The corpus
// holds these at the bound, one past it and far past it.
inline std::string anidado (int niveles)
{
    std::string texto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <FERVOX808><PARAM id=\"drive\" value=\"20.0\"/>";
    for (int i = 1; i < niveles; ++i)
        texto += "<N>";
    for (int i = 1; i < niveles; ++i)
        texto += "</N>";
    return texto + "</FERVOX808>";
}

// The deepest tree the reader accepts, and nestings it refuses.
inline const int nivelesAceptados = fervox::estado::profundidadMaxima;
inline const int nivelesRechazados[] = { fervox::estado::profundidadMaxima + 1, 10000, 100000 };

inline std::vector<Bloque> todos()
{
    std::vector<Bloque> bloques;
    for (const auto& f :
         juce::RangedDirectoryIterator (juce::File (FERVOX_CORPUS_ESTADO), false, "*", juce::File::findFiles))
    {
        Bloque b { "corpus/" + f.getFile().getFileName().toStdString(), {} };
        f.getFile().loadFileAsData (b.datos);
        bloques.push_back (std::move (b));
    }
    return bloques;
}
} // namespace hostiles
