#pragma once

// White noise in [-1, 1] from a fixed seed: the same samples on every
// processor and every standard library, so a failure here is one there too.

#include <cstdint>
#include <random>
#include <vector>

namespace prueba
{
inline std::vector<float> ruido (int n, int semilla)
{
    std::minstd_rand azar ((std::uint_fast32_t) semilla + 1u);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = (float) azar() / (float) std::minstd_rand::max() * 2.0f - 1.0f;
    return x;
}
} // namespace prueba
