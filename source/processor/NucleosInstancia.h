#pragma once

// Builds the kernel table for one vector type. Included by exactly one
// translation unit per instruction set, each compiled for that set.

#include "MediaBanda.h"
#include "Nucleos.h"
#include "TanhRapida.h"
#include "Terminacion.h"

namespace fervox::nucleos
{
// R is the vector type of the first-order recursions (DC blocker, fractional
// delay). Their sums round in an order that depends on the width, and the DC
// blocker's pole near 1 lets those roundings wander for thousands of samples;
// eight lanes keep that wander as small as the plain loop's, sixteen do not.
template <typename V, typename R = V>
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
             &primerorden::recorrer<R>,
             &terminacion::limpiar<V>,
             &terminacion::sumaCuadrados<V>,
             &terminacion::terminar<R> };
}
} // namespace fervox::nucleos
