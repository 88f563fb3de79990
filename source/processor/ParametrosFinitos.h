#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// The framework's parameter types, holding on to their last finite value. A
// host or script that sends NaN leaves the parameter as it was, as the audio
// path does, so that what the host reads back and what a save writes agree
// with what is heard.
//
// The base's setValue stays the one that runs (it is private there); a value
// it took that it may not hold is put right at once, through the base's own
// setValue again, before the parameter's listeners and the state hear of it.
namespace fervox
{
class ParametroReal : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

protected:
    void valueChanged (float nuevo) override
    {
        if (std::isfinite (nuevo))
            ultimo.store (nuevo);
        else
            static_cast<juce::AudioProcessorParameter&> (*this).setValue (convertTo0to1 (ultimo.load()));
    }

private:
    std::atomic<float> ultimo { get() };
};

// A switch holds exactly off (0) or on (1): the base keeps its normalised
// value as it came, so a host's 0.65 would read back as 0.65 and be saved
// and heard as on. Any value is taken as the on or off it reads as (half and
// above is on, an infinity its end), NaN as the last one.
class InterruptorFinito : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

protected:
    void valueChanged (bool) override
    {
        auto& base = static_cast<juce::AudioProcessorParameter&> (*this);
        const float v = base.getValue();
        const float tomado = std::isnan (v) ? ultimo.load() : (v >= 0.5f ? 1.0f : 0.0f);
        ultimo.store (tomado);
        if (v != tomado)
            base.setValue (tomado);
    }

private:
    std::atomic<float> ultimo { get() ? 1.0f : 0.0f };
};
} // namespace fervox
