#pragma once

// The framework's 4x oversampler as the reference for the project's: its
// filters alone (no fractional delay), and a plain delay at the top rate, run
// between the curve and the way down, that makes its latency whole.

#include "dsp/Sobremuestreador.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

struct MarcoAlineado
{
    MarcoAlineado (int canales, int bloque)
        : os ((size_t) canales, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false)
    {
        os.initProcessing ((size_t) bloque);
        const double falta = (double) fervox::Sobremuestreador::latencia - (double) os.getLatencyInSamples();
        historia.assign ((size_t) canales, std::vector<float> ((size_t) std::lround (falta * 4.0), 0.0f));
    }

    // Delays every channel of the top-rate block in place.
    void retrasar (juce::dsp::AudioBlock<float> alto)
    {
        for (size_t ch = 0; ch < alto.getNumChannels(); ++ch)
        {
            auto& h = historia[ch];
            std::vector<float> todo (h);
            todo.insert (todo.end(), alto.getChannelPointer (ch), alto.getChannelPointer (ch) + alto.getNumSamples());
            std::copy (todo.begin(), todo.begin() + (long) alto.getNumSamples(), alto.getChannelPointer (ch));
            std::copy (todo.end() - (long) h.size(), todo.end(), h.begin());
        }
    }

    void reset()
    {
        os.reset();
        for (auto& h : historia)
            std::fill (h.begin(), h.end(), 0.0f);
    }

    juce::dsp::Oversampling<float> os;
    std::vector<std::vector<float>> historia;
};
