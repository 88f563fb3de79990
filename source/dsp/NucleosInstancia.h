#pragma once

// Builds the kernel table for one vector type. Included by exactly one
// translation unit per instruction set, each compiled for that set.

#include "MediaBanda.h"
#include "Nucleos.h"
#include "Recorte.h"
#include "TanhRapida.h"
#include "Terminacion.h"

namespace fervox::nucleos
{
template <typename V>
Funciones tablaPara (const char* nombre) noexcept
{
    return { nombre,
             &mediabanda::subir<V>,
             &mediabanda::bajar<V>,
             &mediabanda::separar<V>,
             &tanhrapida::saturar<V, tanhrapida::SuaveCalido>,
             &tanhrapida::saturar<V, tanhrapida::CalidoClip>,
             &tanhrapida::saturarFijo<V, tanhrapida::SuaveCalido>,
             &tanhrapida::saturarFijo<V, tanhrapida::CalidoClip>,
             &tanhrapida::tanhBloque<V>,
             &primerorden::recorrer<V>,
             &terminacion::limpiar<V>,
             &terminacion::nivel<V>,
             &terminacion::seguirObjetivo<V>,
             &terminacion::escalones<V>,
             &terminacion::terminar<V>,
             &recorte::exceso<V>,
             &recorte::quitar<V>,
             &recorte::mayor<V> };
}
} // namespace fervox::nucleos
