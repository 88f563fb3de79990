#pragma once

#include "Vocabulario.h"

#include <algorithm>
#include <cmath>

// How large the window is drawn: the canvas times a zoom, from 75 % to 200 %.
// The menu offers five round sizes; a host that resizes the window by its edge
// may give any zoom between the ends, with the canvas's shape kept.
namespace fervox::zoom
{
inline constexpr int porcentajes[] = { 75, 100, 125, 150, 200 };
inline constexpr float minimo = 0.75f;
inline constexpr float maximo = 2.0f;

// A zoom within the ends; anything unreadable (NaN) is 100 %.
inline float acotado (float z)
{
    return std::isnan (z) ? 1.0f : std::clamp (z, minimo, maximo);
}

// The window's size in the host's pixels at a zoom.
inline juce::Rectangle<int> tamano (float z)
{
    return lienzo.withSize (lienzo.getWidth() * z, lienzo.getHeight() * z).toNearestInt();
}
} // namespace fervox::zoom
