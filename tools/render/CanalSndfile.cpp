/*
 * Lets libsndfile work on a framework stream through callbacks that get their Canal back from the
 * user-data pointer. A Canal with an input acts as a reader, otherwise as a writer, so one of the
 * two streams must be set before a seek or a position query.
 */
#include "CanalSndfile.h"

#include <algorithm>
#include <climits>

namespace render::sndfile
{
namespace
{
sf_count_t longitud (void* c)
{
    auto& k = *static_cast<Canal*> (c);
    return k.entrada != nullptr ? k.entrada->getTotalLength() : k.alcanzado;
}

sf_count_t posicion (void* c)
{
    auto& k = *static_cast<Canal*> (c);
    return k.entrada != nullptr ? k.entrada->getPosition() : k.salida->getPosition();
}

sf_count_t buscar (sf_count_t desplazamiento, int desde, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    const sf_count_t base = desde == SEEK_CUR ? posicion (c) : desde == SEEK_END ? longitud (c) : 0;
    // The limit is compared by subtraction, so the sum is formed only once it cannot overflow
    // upwards.
    if ((desplazamiento > 0 && base > LLONG_MAX - desplazamiento) || base + desplazamiento < 0)
        return -1;
    const auto destino = base + desplazamiento;
    const bool ok = k.entrada != nullptr ? k.entrada->setPosition (destino) : k.salida->setPosition (destino);
    return ok ? posicion (c) : -1;
}

sf_count_t leerBytes (void* datos, sf_count_t bytes, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    if (k.entrada == nullptr || bytes <= 0)
        return 0;
    // The stream counts in int, so a larger request is cut and answered with a short count.
    const int n = k.entrada->read (datos, (int) std::min<sf_count_t> (bytes, INT_MAX));
    k.alcanzado = std::max (k.alcanzado, k.entrada->getPosition());
    return std::max (n, 0);
}

sf_count_t escribirBytes (const void* datos, sf_count_t bytes, void* c)
{
    auto& k = *static_cast<Canal*> (c);
    if (k.salida == nullptr || bytes <= 0 || !k.salida->write (datos, (size_t) bytes))
        return 0;
    // The maximum keeps the reported length when the writer goes back to rewrite earlier bytes.
    k.alcanzado = std::max (k.alcanzado, k.salida->getPosition());
    return bytes;
}
} // namespace

SF_VIRTUAL_IO canalVirtual { longitud, buscar, leerBytes, escribirBytes, posicion };
} // namespace render::sndfile
