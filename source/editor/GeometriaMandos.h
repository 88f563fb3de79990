#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

// Where the knobs and the switches draw their parts, measured from their
// boxes: the look-and-feel draws there, and the tests look there.
namespace fervox::geometria
{
// Knobs turn through 270 degrees with the gap at the bottom (radians clockwise from twelve).
inline const float anguloInicio = juce::MathConstants<float>::pi * 1.25f;
inline const float anguloFin = juce::MathConstants<float>::pi * 2.75f;

// The drive knob, measured from the half-size R of its box less a margin.
namespace heroe
{
constexpr float margen = 1.0f;         // R = half the box less this
constexpr float desdeArco = 24.0f;     // track, value arc and pointer sit at R - 24
constexpr float marcaExterior = 40.0f; // ticks run from R - 40 in to R - 46
constexpr float marcaInterior = 46.0f;
} // namespace heroe

struct Heroe
{
    juce::Point<float> centro;
    float R, radioArco;
    float radioMarcaExterior, radioMarcaInterior;
};

// The hero's value and its unit, written on the knob from its centre.
inline juce::Rectangle<float> cajaValorHeroe (juce::Point<float> c) noexcept
{
    return { c.x - 90.0f, c.y - 44.0f, 180.0f, 64.0f };
}
inline juce::Rectangle<float> cajaUnidadHeroe (juce::Point<float> c) noexcept
{
    return { c.x - 40.0f, c.y + 20.0f, 80.0f, 20.0f };
}

inline Heroe medirHeroe (juce::Rectangle<float> caja) noexcept
{
    using namespace heroe;
    const float R = std::min (caja.getWidth(), caja.getHeight()) / 2.0f - margen;
    return { caja.getCentre(), R, R - desdeArco, R - marcaExterior, R - marcaInterior };
}

// The small knobs, measured from the half-size R of their box less a 3 px margin.
namespace pequeno
{
constexpr float margen = 6.0f;
constexpr float grosorMinimo = 3.0f;
constexpr float grosorRelativo = 0.12f; // stroke width t as a part of R
constexpr float cuerpoEnTrazos = 1.5f;  // the body stops 1.5 t inside the arc
constexpr float puntoMinimo = 2.2f;
constexpr float puntoRelativo = 0.13f;  // pointer radius as a part of the body radius
constexpr float puntoDistancia = 0.66f; // pointer centre as a part of the body radius
} // namespace pequeno

struct Pequeno
{
    juce::Point<float> centro;
    float grosor;      // t, the arc's stroke
    float radioArco;   // R - t
    float radioCuerpo; // the arc's radius less 1.5 t
    float distanciaPunto, radioPunto;
};

inline Pequeno medirPequeno (juce::Rectangle<float> caja) noexcept
{
    using namespace pequeno;
    const float R =
        std::min (std::max (0.0f, caja.getWidth() - margen), std::max (0.0f, caja.getHeight() - margen)) / 2.0f;
    const float t = std::max (grosorMinimo, grosorRelativo * R);
    const float r = R - t;
    const float b = r - cuerpoEnTrazos * t;
    return { caja.getCentre(), t, r, b, puntoDistancia * b, std::max (puntoMinimo, puntoRelativo * b) };
}

// The switch: a pill inset by 2, its light 20 px from the left, the text after it.
namespace interruptor
{
constexpr float margen = 2.0f;
constexpr float xLuz = 20.0f;
} // namespace interruptor

// The switch's light in a box of this height, from the box's top left corner.
inline juce::Point<float> centroLuz (float alto) noexcept
{
    using namespace interruptor;
    return { xLuz, margen + std::max (0.0f, alto - 2.0f * margen) / 2.0f };
}
} // namespace fervox::geometria
