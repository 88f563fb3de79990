#pragma once

#include <juce_graphics/juce_graphics.h>

namespace fervox
{
// The static layer's own marks, in window coordinates: the vignette, the diagonal
// stripes in two corners and the large slanted "808" monogram.
void pintarDecorado (juce::Graphics&);
} // namespace fervox
