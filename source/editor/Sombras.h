#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <mutex>

// The window's drop shadows: the framework's own, drawn the same to the pixel but faster,
// and the blurred masks kept for the shapes drawn again and again.
namespace fervox
{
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
} // namespace fervox
