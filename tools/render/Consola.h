#pragma once

// What the tool prints: the progress bar (only on a terminal) and the
// one-line summary of each file.

#include "Render.h"

#include <string>

namespace render
{
// True when the descriptor is a terminal: the progress bar is drawn only then.
bool esTerminal (int descriptor);

// "[#########-----------]  45%  2/5 files", `ancho` characters of bar.
std::string textoBarra (double fraccion, int ancho, const std::string& detalle);

// Level in dBFS with one decimal, "-inf" for silence.
std::string dbfs (float nivel);

// "in.wav -> out.wav: in peak .. RMS .., out peak .. RMS .., comp .. dB, 0.40 s (12.0x real time)"
std::string lineaResumen (const std::string& entrada, const std::string& salida, const Resumen& r);
} // namespace render
