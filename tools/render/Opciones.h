#pragma once

// The command line of fervox-render, parsed into plain values. No JUCE here:
// the parser is pure and tested on its own.

#include "processor/Parametros.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace render
{
enum class Formato
{
    segunDestino, // from the output file's extension; WAV for a folder
    wav,
    flac
};

struct Opciones
{
    std::vector<std::string> entradas;
    std::string salida; // a file for one input, a folder for several or for --demo

    // Parameter values in their own units (dB, %, 0/1), by parameter ID, in the
    // order given; the processor limits and snaps them as it does for a host.
    std::vector<std::pair<std::string, float>> valores;

    std::string estadoEntrada;
    std::string estadoSalida;

    Formato formato = Formato::segunDestino;
    int bits = 0; // 0: 32-bit float for WAV, 24 for FLAC
    int trabajos = 1;
    bool crudo = false;   // keep the processor's delayed output and its tail
    bool fundido = false; // start with the fade-in of a first prepare, as live
    bool silencioso = false;
    bool demo = false;
    bool ayuda = false;
};

struct Analisis
{
    Opciones opciones;
    std::string error; // empty when the command line is valid
};

Analisis analizar (const std::vector<std::string>& argumentos);

// The character buttons' values by name ("suave", "cálido"/"calido", "duro", "clip").
std::optional<float> valorDeCaracter (const std::string& nombre);

// The four character buttons of the window, as the demo renders them.
struct BotonCaracter
{
    const char* nombre; // file-name friendly
    const char* rotulo; // as the window shows it
    float valor;
};
inline constexpr BotonCaracter botonesCaracter[] = {
    { "suave", "Suave", fervox::valoresCaracter[0] },
    { "calido", "C\xc3\xa1lido", fervox::valoresCaracter[1] },
    { "duro", "Duro", fervox::valoresCaracter[2] },
    { "clip", "Clip", fervox::valoresCaracter[3] },
};

const char* textoAyuda();
} // namespace render
