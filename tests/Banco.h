#pragma once

// A small test bench around a real Procesador: set parameters in their own
// units, prepare, and push whole signals through in host-sized blocks.

#include "conduccion/Conduccion.h"
#include "processor/Parametros.h"
#include "processor/Procesador.h"

#include <cmath>
#include <functional>
#include <vector>

namespace banco
{
using fervox::Senal;

inline void fijar (Procesador& p, const char* id, float valor)
{
    fervox::fijarParametro (p.parametros, id, valor);
}

inline float leer (Procesador& p, const char* id)
{
    return p.parametros.getRawParameterValue (id)->load();
}

// Neutral settings: no saturation-dependent gain changes, no ceiling, no compensation.
inline void neutro (Procesador& p)
{
    namespace id = fervox::idParam;
    fijar (p, id::drive, 0.0f);
    fijar (p, id::caracter, 100.0f);
    fijar (p, id::mezcla, 100.0f);
    fijar (p, id::salida, 0.0f);
    fijar (p, id::compensar, 0.0f);
    fijar (p, id::techo, 0.0f);
}

inline void preparar (Procesador& p, int canales, double fs, int bloque)
{
    fervox::prepararComoAnfitrion (p, canales, fs, bloque);
}

inline Senal generar (int canales, int muestras, const std::function<float (int, int)>& f)
{
    Senal s ((size_t) canales, std::vector<float> ((size_t) muestras));
    for (int ch = 0; ch < canales; ++ch)
        for (int i = 0; i < muestras; ++i)
            s[(size_t) ch][(size_t) i] = f (ch, i);
    return s;
}

// Runs the signal through in blocks of `bloque` samples and returns the output.
inline Senal procesar (Procesador& p, const Senal& entrada, int bloque)
{
    return fervox::procesarEnBloques (p, entrada, fervox::troceoFijo (bloque));
}

// Runs silence long enough for every ramp and filter to settle.
inline void asentar (Procesador& p, int canales, int bloque, int muestras = 8192)
{
    procesar (p, generar (canales, muestras, [] (int, int) { return 0.0f; }), bloque);
}

// The DC blocker's pole at a rate, from its corner as the stage states it.
inline float coefDc (double fs)
{
    return (float) std::exp (-2.0 * 3.14159265358979323846 * fervox::EtapaFinal::corteDc / fs);
}

constexpr int latencia = 61;
} // namespace banco
