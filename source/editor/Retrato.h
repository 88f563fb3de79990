#pragma once

// The window painted offscreen, as a display of a given scale paints it: what
// the snapshot tool writes, the window's tests look at and the painting
// benchmark times.

#include "Editor.h"
#include "Vocabulario.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace fervox
{
// A window on `procesador` at `zoom`, with its meters at rest on the processor's
// present peaks and its backdrop's clock at `segundos`, as a picture of it should
// show. The user's remembered zoom plays no part.
std::unique_ptr<Editor> abrirVentanaQuieta (Procesador& procesador, double segundos, float zoom = 1.0f);

// A black image the size of the window at `zoom` on a display of `escala`.
juce::Image imagenDeVentana (float escala, float zoom = 1.0f);

// The whole window, children included, painted into `imagen` as a display of
// `escala` paints it; `zona` (in the window's pixels; all of it by default)
// limits the paint as a partial repaint does.
void pintarVentana (juce::Component& ventana, juce::Image& imagen, float escala,
                    std::optional<juce::Rectangle<int>> zona = {});

// The same into a new image of its own.
juce::Image retratar (juce::Component& ventana, float escala = 1.0f, std::optional<juce::Rectangle<int>> zona = {});
} // namespace fervox
