#pragma once

// The plug-in's real window painted offscreen with given settings.

#include "Opciones.h"

#include <juce_graphics/juce_graphics.h>

namespace instantanea
{
// Sets the parameters, the processor's peaks and compensation, settles the
// meters, sets the clock, and paints the window at the given scale. An unknown
// parameter ID is reported in `error` and nothing is painted.
juce::Image pintarVentana (const Opciones&, std::string& error);
} // namespace instantanea
