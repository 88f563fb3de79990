#pragma once

// The command line of fervox-snapshot, parsed into plain values.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace instantanea
{
struct Opciones
{
    std::string salida; // the PNG to write
    double escala = 1.0;
    double zoom = 100.0;                                // the window's zoom, percent
    std::string estado;                                 // a state block or preset file to restore first
    bool enB = false;                                   // B in force: the values set go to it
    std::vector<std::pair<std::string, float>> valores; // parameter ID and value in its own units, in order
    float picoEntrada = 0.0f;                           // the processor's held peaks, linear
    float picoSalida = 0.0f;
    float compensacionDb = 0.0f;
    double segundos = 0.0;   // the backdrop's clock
    int foco = 0;            // the control in reading order (from 1) with the keyboard's ring; 0: none
    std::string escribiendo; // the knob (a parameter ID) whose field for typing a value is open
    std::string escrito;     // what is typed in it; empty: its value's text
    bool ayuda = false;
};

struct Lectura
{
    std::optional<Opciones> opciones;
    std::string error; // set when opciones is empty
};

Lectura leerOpciones (const std::vector<std::string>& argumentos);

// The help, written from the table of options that leerOpciones reads.
const std::string& textoAyuda();
} // namespace instantanea
