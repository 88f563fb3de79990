#pragma once

// Runs a whole signal through any audio processor in host-sized blocks, as a
// host would: the bench of the processor's own tests and the host tests share it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

namespace bloques
{
using Senal = std::vector<std::vector<float>>; // [channel][sample]

inline Senal procesar (juce::AudioProcessor& p, Senal senal, int bloque)
{
    const int canales = (int) senal.size();
    const int total = (int) senal[0].size();
    juce::AudioBuffer<float> buffer (canales, bloque);
    juce::MidiBuffer midi;
    for (int inicio = 0; inicio < total; inicio += bloque)
    {
        const int n = std::min (bloque, total - inicio);
        buffer.setSize (canales, n, false, false, true);
        for (int ch = 0; ch < canales; ++ch)
            buffer.copyFrom (ch, 0, senal[(size_t) ch].data() + inicio, n);
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < canales; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, senal[(size_t) ch].begin() + inicio);
    }
    return senal;
}
} // namespace bloques
