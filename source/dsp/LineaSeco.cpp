/*
 * Delays each channel through a sliding buffer: entrar writes the slice behind the history,
 * retrasada is read next, and avanzar comes last because it overwrites the delayed samples.
 */
#include "LineaSeco.h"

#include <algorithm>
#include <cstring>

namespace fervox
{
void LineaSeco::preparar (int nCanales, int muestras, int nLatencia)
{
    latencia = std::max (0, nLatencia);
    lineas.assign ((size_t) std::max (0, nCanales), std::vector<float> ((size_t) (latencia + muestras), 0.0f));
}

float LineaSeco::entrar (const nucleos::Funciones& k, int canal, float* x, int n, const float* caida) noexcept
{
    return k.limpiar (x, lineas[(size_t) canal].data() + latencia, n, caida);
}

void LineaSeco::avanzar (int canal, int n) noexcept
{
    float* linea = lineas[(size_t) canal].data();
    // Source and destination overlap when n is below `latencia`, which memcpy wouldn't allow.
    std::memmove (linea, linea + n, (size_t) latencia * sizeof (float));
}
} // namespace fervox
