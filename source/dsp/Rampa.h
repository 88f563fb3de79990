#pragma once

#include <algorithm>
#include <cmath>

namespace fervox
{
// A linear ramp to a target over a fixed number of steps, with the interface
// of juce::SmoothedValue's linear kind, that can also hand out a block of its
// steps at once. Every value is written in closed form from where the ramp
// began: the k-th step is origen + paso k, and the last one is the target
// exactly. So the value at any sample is the same whether a host's blocks cut
// the ramp into pieces of one sample or of thousands, and a block of steps
// vectorises instead of waiting on a chain of additions.
class Rampa
{
public:
    // valores[k] = desde + paso (primero + k) for k in [0, n): the kernel
    // sets' `escalones` (see Terminacion.h).
    using Escalones = void (*) (float* valores, int n, float desde, float paso, int primero) noexcept;

    void reset (double frecuencia, double segundos) noexcept
    {
        pasosRampa = (int) std::floor (segundos * frecuencia);
        setCurrentAndTargetValue (objetivo);
    }

    void setCurrentAndTargetValue (float valor) noexcept
    {
        actual = objetivo = origen = valor;
        paso = 0.0f;
        dados = restantes = 0;
    }

    void setTargetValue (float valor) noexcept
    {
        if (valor == objetivo)
            return;
        if (pasosRampa <= 0)
        {
            setCurrentAndTargetValue (valor);
            return;
        }
        objetivo = valor;
        origen = actual;
        paso = (objetivo - origen) / (float) pasosRampa;
        dados = 0;
        restantes = pasosRampa;
    }

    bool isSmoothing() const noexcept { return restantes > 0; }
    float getTargetValue() const noexcept { return objetivo; }
    float getCurrentValue() const noexcept { return actual; }

    float getNextValue() noexcept
    {
        skip (1);
        return actual;
    }

    // Moves on n steps, as n calls of getNextValue would.
    float skip (int n) noexcept
    {
        if (n >= restantes)
        {
            setCurrentAndTargetValue (objetivo);
            return actual;
        }
        dados += std::max (0, n);
        restantes -= std::max (0, n);
        actual = valorEn (dados);
        return actual;
    }

    // valores[k] = the value after k + 1 steps, for k in [0, n).
    void llenar (float* valores, int n, Escalones escalones) noexcept
    {
        n = std::max (0, n);
        const int intermedios = std::clamp (restantes - 1, 0, n);
        if (intermedios > 0)
            escalones (valores, intermedios, origen, paso, dados + 1);
        std::fill (valores + intermedios, valores + n, objetivo);
        skip (n);
    }

private:
    float valorEn (int k) const noexcept { return origen + paso * (float) k; }

    float actual = 0.0f, objetivo = 0.0f, origen = 0.0f, paso = 0.0f;
    int dados = 0, restantes = 0, pasosRampa = 0;
};
} // namespace fervox
