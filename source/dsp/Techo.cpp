#include "Techo.h"

#include <algorithm>
#include <cmath>

namespace fervox
{
void Techo::preparar (double frecuencia, int, int)
{
    retencion = (int) std::lround (segundosRetencion * frecuencia);
    retorno = (float) std::exp (-1.0 / (segundosRetorno * frecuencia));
    soltar();
}

void Techo::soltar() noexcept
{
    distancia = 0.0f;
    quedan = 0;
}

bool Techo::aplicar (const nucleos::Funciones& k, float* const* canales, const float* const* exceso, int numCanales,
                     int n, const float* caida, float* picos) noexcept
{
    // The clip at the top rate, and the loudest sample left.
    float mayor = 0.0f;
    for (int ch = 0; ch < numCanales; ++ch)
        mayor = std::max (mayor, k.quitar (canales[ch], exceso != nullptr ? exceso[ch] : nullptr, n));
    const bool cerca = mayor > cercaDelTecho;

    // At unity and nowhere near the ceiling, the gain would do nothing.
    if (distancia == 0.0f && quedan == 0 && !cerca)
    {
        if (exceso == nullptr)
            return false;
        for (int ch = 0; ch < numCanales; ++ch)
        {
            picos[ch] = 0.0f;
            for (int i = 0; i < n; ++i)
                picos[ch] = std::max (picos[ch], std::abs (canales[ch][i]) * caida[i]);
        }
        return true;
    }

    for (int ch = 0; ch < numCanales; ++ch)
        picos[ch] = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        float pico = 0.0f;
        for (int ch = 0; ch < numCanales; ++ch)
            pico = std::max (pico, std::abs (canales[ch][i]));

        // Held, or on its way back to unity: the distance to it shrinks by
        // the same factor every sample (kept as a distance, so that float's
        // steps near 1 cannot stall it), and is none once below them.
        if (quedan > 0)
            --quedan;
        else if (distancia > 0.0f)
            distancia = distancia * retorno < 1.0e-7f ? 0.0f : distancia * retorno;
        float g = 1.0f - distancia;

        if (pico * g > 1.0f)
        {
            g = 1.0f / pico;
            distancia = 1.0f - g;
        }
        if (pico * g > cercaDelTecho)
            quedan = retencion;

        for (int ch = 0; ch < numCanales; ++ch)
        {
            // The last rounding of x g may still land a step past full scale.
            const float y = std::clamp (canales[ch][i] * g, -1.0f, 1.0f);
            canales[ch][i] = y;
            picos[ch] = std::max (picos[ch], std::abs (y) * caida[i]);
        }
    }
    return true;
}
} // namespace fervox
