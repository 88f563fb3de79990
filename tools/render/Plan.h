#pragma once

// From a parsed command line to the list of files to write, with every check
// that can fail made before anything is written.

#include "Opciones.h"
#include "Render.h"

namespace render
{
struct Tarea
{
    juce::File entrada, salida;
    juce::int64 muestras = 0;
};

struct Plan
{
    std::vector<Tarea> tareas;
    Escritura escritura;
    juce::MemoryBlock estado; // the --state-in block, empty without one
    juce::File estadoSalida;  // empty without --state-out
    juce::File carpetaSalida; // to create before writing, when -o names a new folder
    std::string error;
};

Plan planificar (const Opciones& o);

// The same file on disk: the same path once resolved, or the same inode.
bool mismoArchivo (const juce::File& a, const juce::File& b);

// A state block this plug-in would accept; "" or why not.
std::string comprobarEstado (const juce::MemoryBlock& bloque);

juce::File archivoDe (const std::string& ruta);
} // namespace render
