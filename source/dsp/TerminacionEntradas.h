#pragma once

// The inputs of the finishing kernel (terminacion::terminar, see
// Terminacion.h): what it reads and writes for one channel's slice, by name.

#include "PrimerOrden.h"

namespace fervox::terminacion
{
// The DC blocker's memory: its last input, and its last output in double
// (see PrimerOrden.h).
struct MemoriaDc
{
    float entrada = 0.0f;
    double salida = 0.0;
};

// Whether the clean signal enters the mix.
enum class Mezcla
{
    todoHumeda, // x = humedo compensacion; seco and humedad are not read
    paralela,   // x = humedo humedad compensacion + seco (1 - humedad)
};

// Whether the output gain applies.
enum class Salida
{
    unidad,      // ganancia is not read
    conGanancia, // y ganancia
};

struct Entradas
{
    float* humedo = nullptr; // the processed signal in, the finished one out
    int n = 0;
    Mezcla mezcla = Mezcla::todoHumeda;
    const float* seco = nullptr;    // the delayed clean signal
    const float* humedad = nullptr; // the wet share per sample
    const float* compensacion = nullptr;
    Salida salida = Salida::unidad;
    const float* ganancia = nullptr;
    bool techo = false;           // the 0 dBFS ceiling
    const float* caida = nullptr; // each sample's weight in the peak
    float* diferencias = nullptr; // room for n samples
    const primerorden::Tabla* dc = nullptr;
    MemoriaDc* memoria = nullptr;
};
} // namespace fervox::terminacion
