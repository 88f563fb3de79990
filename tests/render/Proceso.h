#pragma once

// A program run as a user runs it: directly (no shell), in a folder, with its
// standard output and error caught in files.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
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

#if !JUCE_WINDOWS
// A program left running, to be stopped and signalled while it works. With
// `errorEnTerminal` its standard error is a pseudo-terminal, whose whole
// output (escape sequences and all) comes back as the run's `errores`.
class EnMarcha
{
public:
    EnMarcha (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
              bool errorEnTerminal = false);
    ~EnMarcha(); // kills it if it is still running

    bool empezado() const;
    bool detener(); // SIGSTOP, and true once it has stopped
    void senalar (int senal);
    void continuar(); // SIGCONT
    // Its exit; past `segundosMaximos` it is killed, as ejecutar() does.
    Ejecucion esperar (double segundosMaximos = 120.0);

private:
    struct Estado;
    std::unique_ptr<Estado> estado;
};
#endif
} // namespace prueba
