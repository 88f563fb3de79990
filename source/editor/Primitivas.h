#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <mutex>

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

// Blurred shadow masks kept by what they are made of, for shapes drawn again and again.
// Two threads may use one at once: a mask is made outside the lock, and if both make the
// same one, both are the same pixels.
class MascarasGuardadas
{
public:
    static constexpr size_t maximo = 16; // emptied when full: a handful of shapes at a scale or two

    // The mask kept under `clave`; made by `hacer` and kept when there is none.
    juce::Image obtener (const juce::String& clave, const std::function<juce::Image()>& hacer);
    size_t size() const;

private:
    mutable std::mutex mutex;
    std::map<juce::String, juce::Image> mascaras;
};

// The window's masks: the shapes' are the same for every window at a display scale (the
// cards, the knobs, the logo), so they are kept for the whole process.
MascarasGuardadas& mascarasGuardadas();

// The framework's drop shadows (juce::DropShadow::drawForPath and drawForImage), drawn
// the same to the pixel: the same mask, blurred by the same repeated three-tap average,
// but each pass runs over whole rows at once instead of one pixel after another.
// With `guardadas`, the blurred mask of a shape drawn again and again (a knob's body)
// is made once per shape, blur and display scale and kept there.
void sombraDeTrazado (juce::Graphics&, const juce::DropShadow&, const juce::Path&,
                      MascarasGuardadas* guardadas = nullptr);

// The mask that sombraDeTrazado keeps in mascarasGuardadas() for this shadow and shape
// when it draws them in a context clipped to `recorte` at display scale `escala`, made
// ahead on any thread.
void prepararSombraDeTrazado (const juce::DropShadow&, const juce::Path&, juce::Rectangle<int> recorte, float escala);

// With `nombre`, the blurred mask of an image that never changes is kept in
// mascarasGuardadas() under that name.
void sombraDeImagen (juce::Graphics&, const juce::DropShadow&, const juce::Image&, const juce::String& nombre = {});

// The mask that sombraDeImagen keeps under `nombre`, made ahead on any thread.
void prepararSombraDeImagen (const juce::DropShadow&, const juce::Image&, const juce::String& nombre);

// The mask of the shadow that vidrio draws with `conSombra`, made ahead like
// prepararSombraDeTrazado's.
void prepararSombraDeVidrio (juce::Rectangle<float> area, float radio, juce::Rectangle<int> recorte, float escala);

// A rounded stroke with a soft halo of three wider, fainter passes beneath it.
void trazoBrillante (juce::Graphics& g, const juce::Path& trazo, float grosor, juce::Colour color, float brillo);
} // namespace fervox
