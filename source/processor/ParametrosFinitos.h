#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// The framework's parameter types, holding on to their last finite value. A
// host or script that sends NaN (or a switch an infinity) leaves the parameter
// as it was, as the audio path does, so that what the host reads back and what
// a save writes agree with what is heard.
//
// The base's setValue stays the one that runs (it is private there); a value
// it took that is not finite is put back at once, through the base's own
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

class InterruptorFinito : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

protected:
    // The switch keeps its normalised value as it came, so it is checked here
    // rather than the on or off it reads as.
    void valueChanged (bool) override
    {
        auto& base = static_cast<juce::AudioProcessorParameter&> (*this);
        if (const float v = base.getValue(); v >= 0.0f && v <= 1.0f)
            ultimo.store (v);
        else
            base.setValue (std::isnan (v) ? ultimo.load() : juce::jlimit (0.0f, 1.0f, v));
    }

private:
    std::atomic<float> ultimo { get() ? 1.0f : 0.0f };
};
} // namespace fervox
