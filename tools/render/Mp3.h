#pragma once

// MP3 input: knowing an MP3 stream by its content, and reading it through
// mpg123.

#include "Lectura.h"

#include <algorithm>

namespace render::mp3
{
// An MPEG frame holds at most 1152 samples in at least 24 bytes: no stream
// decodes to more per byte than this (with two frames' worth over), and a
// decoder that gives more is going round, not decoding.
inline constexpr juce::int64 muestrasPorByte = 48;
inline juce::int64 muestrasPosibles (juce::int64 bytes)
{
    return muestrasPorByte * std::max<juce::int64> (0, bytes) + 2 * 1152;
}

// True when, after an optional ID3v2 tag, the stream starts with MPEG audio
// frames that follow one another: each header valid, and the next one exactly
// where the previous frame's length puts it. MP3 has no header of its own, and
// a decoder takes the first 11 set bits it finds for a frame, so a picture or
// a compressed file could pass for one; a chain of frames from the start does
// not happen by chance. Leaves the stream where it was.
bool empiezaConTramas (juce::InputStream& flujo);

// True when the stream starts, after an optional ID3v2 tag, with the 11 set
// bits of an MPEG frame's sync, whether a chain of frames follows or not. No
// other format starts so. Leaves the stream where it was.
bool empiezaComoTrama (juce::InputStream& flujo);

// A reader for an MP3 stream whose length is what mpg123 really decodes, to
// the first place where a frame does not follow the last; null, and why in
// `error`, when its first frame cannot be decoded.
std::unique_ptr<Lectura> abrir (std::unique_ptr<juce::InputStream> flujo, std::string& error);
} // namespace render::mp3
