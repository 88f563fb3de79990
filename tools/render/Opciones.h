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

// A text with its ASCII letters in lower case.
std::string minusculas (std::string s);

// The character buttons' values by name ("suave", "cálido"/"calido", "duro", "clip"), in any case.
std::optional<float> valorDeCaracter (const std::string& nombre);

// A heading of the help and of the manual page's list of options.
struct SeccionOpciones
{
    std::string titulo; // "Parameters"
    std::string nota;   // what the help adds in brackets after it; empty: nothing
    std::string manual; // the manual page's paragraph under it; empty: none
};

// One row of the command line: every option the parser takes, the help text,
// the manual page and the shell completion come from these rows.
//
// The manual page's text is plain English with two marks: *bold* for what is
// typed as it stands (an option, a word, a file name) and _italic_ for what
// stands for something else (a value's name). Each sentence ends with ". ".
struct DescripcionOpcion
{
    enum class Accion
    {
        ayuda,
        bandera,   // sets a switch of Opciones
        parametro, // a host parameter in its own units
        salida,
        estadoEntrada,
        estadoSalida,
        formato,
        bits,
        trabajos,
        soloEntradas // "--": every argument after it is an input
    };

    std::string corta;                        // "-o"; empty: none
    std::string larga;                        // "--output"
    std::string valor;                        // how the help names the value; empty: the option takes none
    std::vector<std::string> palabras;        // every value it takes, where they are a few words
    const SeccionOpciones* seccion = nullptr; // the heading above it
    std::string ayuda;                        // the help's text, lines apart by '\n'
    std::string manual;                       // the manual page's text (see above)
    Accion accion;
    bool Opciones::*bandera = nullptr; // Accion::bandera
    const char* parametro = nullptr;   // Accion::parametro: its ID

    // The value is a file or folder name (the shell completes it as one).
    bool tomaArchivo() const
    {
        return accion == Accion::salida || accion == Accion::estadoEntrada || accion == Accion::estadoSalida;
    }
};

const std::vector<DescripcionOpcion>& tablaOpciones();

const std::string& textoAyuda();
} // namespace render
