#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The step from the parameters' values to the character curve's inputs,
// taken by the audio path and by the window's drawing of the curve alike:
// the drive in dB as the gain before the curve, the character in percent as
// its blend c in [0, 1].
namespace fervox
{
struct EntradasCurva
{
    float ganancia, c;
};

inline EntradasCurva entradasCurva (float driveDb, float caracter) noexcept
{
    return { juce::Decibels::decibelsToGain (driveDb), caracter / 100.0f };
}
} // namespace fervox
