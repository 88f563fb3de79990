#pragma once

// MP3 input through the framework's own decoder, with the two things its reader
// does not do: make sure the content really is an MP3 stream, and know how long
// the stream is.

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace render::mp3
{
// True when, after an optional ID3v2 tag, the stream starts with MPEG audio
// frames that follow one another: each header valid, and the next one exactly
// where the previous frame's length puts it. The framework's reader takes the
// first 11 set bits anywhere in the first 32 kB for a frame, so a picture or a
// compressed file can pass it; a chain of frames from the start does not happen
// by chance. Leaves the stream where it was.
bool empiezaConTramas (juce::InputStream& flujo);

// A reader for an MP3 file whose length is the number of samples the decoder
// really gives: counted by decoding the file once. The framework's reader takes
// every frame for 1152 samples (MPEG-2 and 2.5 frames, the lower sample rates,
// hold 576) and, with no frame count in the file, guesses one from its size, so
// its length can be twice the sound or end before it. Null when the file is not
// an MP3 stream.
std::unique_ptr<juce::AudioFormatReader> abrir (const juce::File& archivo);
} // namespace render::mp3
