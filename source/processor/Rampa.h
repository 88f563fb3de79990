#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace fervox
{
// A linear juce::SmoothedValue that can also hand out a block of its steps at
// once. Stepping sample by sample is a chain of dependent additions, one per
// sample, and the automatic compensation ramps in nearly every block. llenar
// writes the k-th step as current + k (target - current) / remaining, which
// vectorises, and then advances with the framework's own skip, which moves the
// value the same way; the last step lands on the target exactly, as
// getNextValue's does. The two agree to the last bits.
class Rampa : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    // Writes valores[k] = desde + paso (k + 1) for k in [0, n): the kernel
    // sets' `escalones` (see Terminacion.h).
    using Escalones = void (*) (float* valores, int n, float desde, float paso) noexcept;

    // valores[k] = the value after k + 1 steps, for k in [0, n).
    void llenar (float* valores, int n, Escalones escalones) noexcept
    {
        n = std::max (0, n);
        const float desde = this->currentValue, hasta = this->target;
        const int restantes = this->countdown;
        const int intermedios = std::clamp (restantes - 1, 0, n);
        if (intermedios > 0)
            escalones (valores, intermedios, desde, (hasta - desde) / (float) restantes);
        std::fill (valores + intermedios, valores + n, hasta);
        this->skip (n);
    }
};
} // namespace fervox
