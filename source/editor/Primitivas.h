#pragma once

#include "Sombras.h"

#include <juce_graphics/juce_graphics.h>

// The editor's three materials. Each call builds its own paths and gradients and
// keeps nothing; the graphics context is left with the last colour used.
namespace fervox
{
// Corner radii of the panels made of these materials.
namespace radio
{
inline constexpr float tarjeta = 28.0f;  // the two glass cards
inline constexpr float pantalla = 18.0f; // the two dark screens
inline constexpr float boton = 15.0f;    // the character buttons
} // namespace radio

// Translucent glass over the yellow: the cards, idle buttons and switches.
// `intensidad` scales the fill and the shadow (above 1 is brighter); the rim does not change.
void vidrio (juce::Graphics& g, juce::Rectangle<float> area, float radio, float intensidad, bool conSombra);

// Opaque dark panel: the screens, the selected button, the lit switch.
void oscuroSolido (juce::Graphics& g, juce::Rectangle<float> area, float radio);

// The mask of the shadow that vidrio draws with `conSombra`, made ahead like
// prepararSombraDeTrazado's.
void prepararSombraDeVidrio (juce::Rectangle<float> area, float radio, juce::Rectangle<int> recorte, float escala);

// A rounded stroke with a soft halo of three wider, fainter passes beneath it.
void trazoBrillante (juce::Graphics& g, const juce::Path& trazo, float grosor, juce::Colour color, float brillo);
} // namespace fervox
