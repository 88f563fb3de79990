#pragma once

// libsndfile's virtual I/O over a framework stream: a reader's input, or a
// writer's output (which can go back, but not be read).

#include <juce_core/juce_core.h>
#include <sndfile.h>

namespace render::sndfile
{
struct Canal
{
    juce::InputStream* entrada = nullptr;
    juce::OutputStream* salida = nullptr;
    juce::int64 alcanzado = 0; // the furthest byte written, or read
};

// The callbacks, each given the Canal as its user data.
extern SF_VIRTUAL_IO canalVirtual;
} // namespace render::sndfile
