#pragma once

#include <cmath>

// The character family: one memoryless transfer curve that morphs, as c goes
// from 0 to 1, from a soft tanh through a warm biased tanh to a hard clip.
// Shared by the audio path and the curve drawn in the window.
namespace fervox
{
// The warm shape's bias, and tanh of it to single precision: lowering the
// biased tanh by it keeps 0 at 0. The fast kernels take both from here.
inline constexpr float sesgoCalido = 0.25f;
inline constexpr float desplazamientoCalido = 0.24491866f; // tanh (sesgoCalido)

// No character's curve reaches beyond this magnitude: every blend lies
// between two of the shapes, and the warm one falls towards
// -1 - tanh (sesgoCalido); with room for the fast kernels' rounding.
inline constexpr float cotaCurva = 1.25f;

inline float formaSuave (float x) noexcept
{
    return std::tanh (x);
}

inline float formaCalida (float x) noexcept
{
    return std::tanh (x + sesgoCalido) - desplazamientoCalido;
}

inline float formaClip (float x) noexcept
{
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

// First segment, c <= 0.5, with t = 2c: soft blended into warm.
inline float segmentoSuaveCalido (float x, float t) noexcept
{
    return (1.0f - t) * formaSuave (x) + t * formaCalida (x);
}

// Second segment, c > 0.5, with t = 2c: warm blended into clip.
inline float segmentoCalidoClip (float x, float t) noexcept
{
    return (2.0f - t) * formaCalida (x) + (t - 1.0f) * formaClip (x);
}

// x is the driven sample, c the blend (caracter / 100) in [0, 1].
inline float curvaCaracter (float x, float c) noexcept
{
    const float t = 2.0f * c;
    return c <= 0.5f ? segmentoSuaveCalido (x, t) : segmentoCalidoClip (x, t);
}
} // namespace fervox
