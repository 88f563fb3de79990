#include "CaminoSobremuestreado.h"

#include <algorithm>
#include <cstdlib>

namespace fervox
{
namespace
{
// A path's filters remember at most this many host samples: its impulse
// response runs from 0 to twice the latency.
constexpr int memoriaCamino = 2 * Sobremuestreador::latencia + 1;

} // namespace

int CaminoSobremuestreado::indiceDe (int factor) noexcept
{
    int mejor = 0;
    for (size_t i = 1; i < factores.size(); ++i)
        if (std::abs (factores[i] - factor) < std::abs (factores[(size_t) mejor] - factor))
            mejor = (int) i;
    return mejor;
}

void CaminoSobremuestreado::preparar (double frecuencia, int canales, int muestras, double segundosRampa, int factor,
                                      const nucleos::Funciones& nucleos)
{
    k = &nucleos;
    const int n = std::max (1, canales), m = std::max (1, muestras);
    for (size_t i = 0; i < factores.size(); ++i)
    {
        caminos[i].reset();
        caminos[i] = std::make_unique<Sobremuestreador> (n, m, factores[i], nucleos);
    }
    saturacion.preparar (frecuencia, m, segundosRampa, factores.back());
    actual = pedido = indiceDe (factor);
    siguiente = -1;
    calentando = 0;
    fundido.reset (frecuencia, segundosRampa);
    fundido.setCurrentAndTargetValue (0.0f);
    otro.assign ((size_t) n, std::vector<float> ((size_t) m, 0.0f));
    punterosOtro.clear();
    for (auto& c : otro)
        punterosOtro.push_back (c.data());
    pesos.assign ((size_t) m, 0.0f);
}

void CaminoSobremuestreado::procesar (float* const* canales, int n) noexcept
{
    if (!preparado())
        return;
    if (siguiente < 0 && pedido != actual)
    {
        // The path moved to starts from whatever its filters held when it
        // last ran; it is not heard until all of that has gone through.
        siguiente = pedido;
        calentando = memoriaCamino;
        fundido.setCurrentAndTargetValue (0.0f);
    }

    // The path moved to reads the clean input before the one heard writes
    // over it.
    saturacion.avanzar (n);
    if (siguiente >= 0)
        pasar (*caminos[(size_t) siguiente], canales, punterosOtro.data(), n);
    pasar (*caminos[(size_t) actual], canales, canales, n);
    if (siguiente >= 0)
        mezclarHacia (canales, n);
}

void CaminoSobremuestreado::pasar (Sobremuestreador& camino, float* const* entrada, float* const* salida,
                                   int n) noexcept
{
    float* const* alto = camino.subir (entrada, n);
    saturacion.aplicar (*k, alto, (int) otro.size(), 0, n, camino.getFactor());
    camino.bajar (salida, n);
}

void CaminoSobremuestreado::mezclarHacia (float* const* canales, int n) noexcept
{
    // Each sample's share of the path moved to: 0 while it warms up, then the
    // fade's steps, whatever the slices.
    for (int i = 0; i < n; ++i)
    {
        if (calentando > 0)
        {
            pesos[(size_t) i] = 0.0f;
            if (--calentando == 0)
                fundido.setTargetValue (1.0f);
        }
        else
        {
            pesos[(size_t) i] = fundido.getNextValue();
        }
    }
    for (size_t ch = 0; ch < otro.size(); ++ch)
    {
        float* x = canales[ch];
        const float* y = otro[ch].data();
        for (int i = 0; i < n; ++i)
            x[i] = (1.0f - pesos[(size_t) i]) * x[i] + pesos[(size_t) i] * y[i];
    }
    if (calentando == 0 && !fundido.isSmoothing() && fundido.getCurrentValue() == 1.0f)
    {
        actual = siguiente;
        siguiente = -1;
    }
}
} // namespace fervox
