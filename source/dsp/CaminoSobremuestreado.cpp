#include "CaminoSobremuestreado.h"

#include "CurvaCaracter.h"

#include <algorithm>
#include <cmath>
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
        bajadasExceso[i].reset();
        bajadasExceso[i] = std::make_unique<Sobremuestreador> (n, m, factores[i], nucleos);
        silencioExceso[i] = memoriaCamino;
    }
    secoAlto.assign ((size_t) n, std::vector<float> ((size_t) (m * factores.back()), 0.0f));
    humedoAlto.assign ((size_t) (m * factores.back()), 0.0f);
    secoAltoGanancia.assign ((size_t) (m * factores.back()), 0.0f);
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

void CaminoSobremuestreado::procesar (float* const* canales, int n, bool guardarSeco) noexcept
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
        pasar (*caminos[(size_t) siguiente], canales, punterosOtro.data(), n, false);
    pasar (*caminos[(size_t) actual], canales, canales, n, guardarSeco);
    if (siguiente >= 0)
        mezclarHacia (canales, n);
}

void CaminoSobremuestreado::pasar (Sobremuestreador& camino, float* const* entrada, float* const* salida, int n,
                                   bool guardarSeco) noexcept
{
    float* const* alto = camino.subir (entrada, n);
    if (guardarSeco)
        for (size_t ch = 0; ch < secoAlto.size(); ++ch)
            std::copy_n (alto[ch], n * camino.getFactor(), secoAlto[ch].data());
    saturacion.aplicar (*k, alto, (int) otro.size(), n, camino.getFactor());
    camino.bajar (salida, n);
}

bool CaminoSobremuestreado::recortarAlto (const float* humedo, const float* seco, float* const* exceso, int n) noexcept
{
    // The path heard: while two are cross-faded, the excess of the one the
    // fade starts from, which the ceiling's limiter then finishes.
    auto& camino = *caminos[(size_t) actual];
    auto& bajada = *bajadasExceso[(size_t) actual];
    const int factor = camino.getFactor();
    float* const* alto = camino.alto();
    float* const* destino = bajada.alto();
    // Fully wet, the curve's bound says whether any sample can go over full
    // scale at all; then there is nothing to compute.
    if (seco == nullptr)
    {
        if (k->mayor (humedo, n) * cotaCurva <= 1.0f)
            return sinExceso (exceso, n);
    }

    // The gains at the top rate, each held for its host sample.
    const int total = n * factor;
    for (int i = 0; i < n; ++i)
        std::fill_n (humedoAlto.data() + i * factor, factor, humedo[i]);
    if (seco != nullptr)
        for (int i = 0; i < n; ++i)
            std::fill_n (secoAltoGanancia.data() + i * factor, factor, seco[i]);
    const float* g = humedoAlto.data();
    const float* h = secoAltoGanancia.data();
    bool hay = false;
    for (size_t ch = 0; ch < secoAlto.size(); ++ch)
        hay = k->exceso (alto[ch], g, seco != nullptr ? secoAlto[ch].data() : nullptr, h, total, destino[ch]) > 0.0f ||
              hay;

    if (!hay)
        return sinExceso (exceso, n);
    bajada.bajar (exceso, n);
    silencioExceso[(size_t) actual] = 0;
    return true;
}

bool CaminoSobremuestreado::sinExceso (float* const* exceso, int n) noexcept
{
    // Silence into filters that hold only silence gives silence: no need to
    // run them; until they do, they take it.
    int& silencio = silencioExceso[(size_t) actual];
    if (silencio < memoriaCamino)
    {
        auto& bajada = *bajadasExceso[(size_t) actual];
        for (size_t ch = 0; ch < secoAlto.size(); ++ch)
            std::fill_n (bajada.alto()[ch], n * bajada.getFactor(), 0.0f);
        bajada.bajar (exceso, n);
        silencio = std::min (silencio + n, memoriaCamino);
        return true;
    }
    for (size_t ch = 0; ch < secoAlto.size(); ++ch)
        std::fill_n (exceso[ch], n, 0.0f);
    return false;
}

void CaminoSobremuestreado::vaciarExceso (int indice) noexcept
{
    // A way down not run for a while starts as if it had been given silence.
    if (silencioExceso[(size_t) indice] < memoriaCamino)
    {
        bajadasExceso[(size_t) indice]->reiniciar();
        silencioExceso[(size_t) indice] = memoriaCamino;
    }
}

void CaminoSobremuestreado::sinRecorte() noexcept
{
    vaciarExceso (actual);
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
        vaciarExceso (actual);
    }
}
} // namespace fervox
