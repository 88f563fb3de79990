#pragma once

// A file's first hit as loud as the rest. A host's stream begins with the
// loudness compensation at unity, and it takes its 50 ms to find its level, so
// the first sound of a render would come out hot. The renderer has the whole
// file: it runs a second processor over the 100 ms that follow the first
// sound, twice, and starts the real run, from the file's first sample, with
// the compensation where that look left it.

#include "Render.h"

namespace render
{
// How long the look at the first sound lasts, and how many times it is run,
// each from where the last one left the compensation. One look leaves the
// gain two time constants on its way: the demo loop's first hit then still
// comes out 0.8 dB above its median hit; after the second, 0.25 dB.
inline constexpr double segundosArranque = 0.1;
inline constexpr int vueltasArranque = 2;

// Where a stream's first sound is: its first sample that the meters show
// (above their floor); -1 when there is none. `leer` is asked for the stream
// from its start, in blocks of `bloque`; `hasta` receives the samples from
// the first sound on, as many as it holds.
juce::int64 buscarPrimerSonido (int canales, juce::int64 total, int bloque, const Lector& leer,
                                juce::AudioBuffer<float>& hasta);

// Sets the prepared processor's compensation where the look at the first
// sound leaves it; nothing when compensation is off or the stream is silent.
// `leer` reads the stream from its start, in order, as procesarFlujo does.
void arrancarCompensacion (Procesador& p, int canales, juce::int64 total, int bloque, const Lector& leer);
} // namespace render
