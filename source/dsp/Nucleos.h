#pragma once

// The audio kernels for one instruction set, as a table of plain functions.
// Every processor gets the portable set (SSE2 on x86-64, NEON on arm64, plain
// floats elsewhere); a wider set is offered only when the processor reports it.

#include "PrimerOrden.h"
#include "TerminacionEntradas.h"

#include <vector>

namespace fervox::nucleos
{
struct Funciones
{
    const char* nombre;

    // Half-band stages (see MediaBanda.h).
    void (*subir) (const float* x, int n, const float* coef, int p, float centro, float* y) noexcept;
    void (*bajar) (const float* e, const float* o, int n, const float* coef, int p, float centro, float* y) noexcept;
    void (*separar) (const float* x, int n, float* pares, float* impares) noexcept;

    // The two segments of the character curve over a run (see TanhRapida.h).
    void (*saturarSuaveCalido) (float* s, const float* g, const float* t, int n) noexcept;
    void (*saturarCalidoClip) (float* s, const float* g, const float* t, int n) noexcept;
    // The same with drive and blend held for the run (no ramp).
    void (*saturarSuaveCalidoFijo) (float* s, int n, float g, float t) noexcept;
    void (*saturarCalidoClipFijo) (float* s, int n, float g, float t) noexcept;
    // x[m] = tanh (x[m]): the vector tanh those segments are built on.
    void (*tanh) (float* x, int n) noexcept;

    // y[i] = c y[i - 1] + u[i] (see PrimerOrden.h).
    void (*primerOrden) (const float* u, float* y, int n, const primerorden::Tabla& t, double& estado) noexcept;

    // The per-sample stages around the oversampled core (see Terminacion.h);
    // limpiar and terminar return their slice's peak with each sample weighted by caida.
    float (*limpiar) (float* x, float* copia, int n, const float* caida) noexcept;
    // The loudness compensation's level detectors and gain (see Terminacion.h).
    float (*nivel) (const float* x, float* e, int n, float a, const primerorden::Tabla& t, double& memoria) noexcept;
    void (*seguirObjetivo) (const float* e, const float* h, float* g, int n, float minimo, float maximo,
                            const primerorden::Tabla& t, double& distancia, float& anterior) noexcept;
    void (*escalones) (float* valores, int n, float desde, float paso, int primero) noexcept;
    float (*terminar) (const terminacion::Entradas& entradas) noexcept;

    // The ceiling's passes (see Recorte.h).
    float (*exceso) (const float* x, const float* g, const float* d, const float* h, int n, float* e) noexcept;
    float (*quitar) (float* x, const float* e, int n) noexcept;
    float (*mayor) (const float* x, int n) noexcept;
};

// The sets this processor can run, the portable one first.
const std::vector<const Funciones*>& disponibles();

// The plain-float set, then every available one: what the tests hold to
// the plain loops, so the fallback of other processors is checked here too.
const std::vector<const Funciones*>& comprobables();

// The widest available set.
const Funciones& mejores();

const Funciones& portables();
const Funciones& escalares();
#if defined(FERVOX_CON_AVX2)
const Funciones& avx2();
const Funciones& avx512();
#endif
} // namespace fervox::nucleos
