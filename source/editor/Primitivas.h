#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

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

// The framework's drop shadows (juce::DropShadow::drawForPath and drawForImage), drawn
// the same to the pixel: the same mask, blurred by the same repeated three-tap average,
// but each pass runs over whole rows at once instead of one pixel after another.
// With `guardadas`, the blurred mask of a shape drawn again and again (a knob's body)
// is made once per shape, blur and display scale and kept there.
struct MascarasGuardadas : std::map<juce::String, juce::Image>
{
    static constexpr size_t maximo = 16; // emptied when full: a handful of shapes at a scale or two
};
void sombraDeTrazado (juce::Graphics&, const juce::DropShadow&, const juce::Path&,
                      MascarasGuardadas* guardadas = nullptr);

// The mask that sombraDeTrazado keeps in `guardadas` for this shadow and shape when it
// draws them in a context clipped to `recorte` at display scale `escala`, made ahead
// on any thread (it touches nothing shared), and kept there later by guardarMascara.
struct MascaraHecha
{
    juce::String clave;
    juce::Image mascara;
};
MascaraHecha hacerMascaraDeSombra (const juce::DropShadow&, const juce::Path&, juce::Rectangle<int> recorte,
                                   float escala);
void guardarMascara (const MascaraHecha&, MascarasGuardadas&);

// Where the shadows of the window's fixed shapes (the cards, the drive knob) are kept:
// the same for every window, so made by the first one at each display scale.
MascarasGuardadas& mascarasFijas();
void sombraDeImagen (juce::Graphics&, const juce::DropShadow&, const juce::Image&);

// sombraDeImagen in two steps, for an image whose blurred mask is made once and kept:
// the mask blurred by `radio`, and the mask laid in the shadow's colour and offset.
juce::Image mascaraDeSombra (const juce::Image&, int radio);
void ponerMascaraDeSombra (juce::Graphics&, const juce::DropShadow&, const juce::Image& mascara);

// The mask of the shadow that vidrio draws with `conSombra`, made ahead like
// hacerMascaraDeSombra's, to be kept in mascarasFijas.
MascaraHecha mascaraDeVidrio (juce::Rectangle<float> area, float radio, juce::Rectangle<int> recorte, float escala);

// A rounded stroke with a soft halo of three wider, fainter passes beneath it.
void trazoBrillante (juce::Graphics& g, const juce::Path& trazo, float grosor, juce::Colour color, float brillo);
} // namespace fervox
