#pragma once

// A program run as a user runs it: directly (no shell), in a folder, with its
// standard output and error caught in files.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace prueba
{
struct Ejecucion
{
    int estado = -1; // exit status, or -1 when the program did not exit normally
    std::string salida, errores;
};

// Whether this system can cap the size of the files a program writes.
bool puedeLimitarArchivos();

// Runs `programa` with `args` in `carpeta`. `limiteArchivo` bytes, when not 0,
// caps any file it writes (where puedeLimitarArchivos()). A run that outlasts
// `segundosMaximos` is a hang: it is killed, and counts as not having exited
// normally.
Ejecucion ejecutar (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
                    std::uint64_t limiteArchivo = 0, double segundosMaximos = 120.0);
} // namespace prueba
