#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace fervox
{
// The window's static layer: the backdrop's marks, the noise and the cards' static parts,
// at the display's physical resolution. It depends on nothing but the display scale, so
// the first window at a scale makes it and every later window in the process shares it,
// read only (a few scales at most; emptied when full).
//
// Making it is most of the first window's paint, so two cores share it. A helper thread
// draws the bottom half of the marks and the noise into an image of its own (a fill gives
// every pixel the same value whatever the clip) while this thread draws the top half, then
// copies the helper's rows in. The helper then makes the shadows' masks in the reverse of
// the order the painters over the marks take them: the painters find kept what it has
// made by then and make the others, so the two meet halfway with no list of tasks between
// them. Last the helper makes the memory of the window's other layers real
// (memoria::poblar), which this thread fills next. The first window of a process at
// scale 2 took 170 ms on one thread and takes about 90 ms with the helper (bench/README.md).
//
// An object of this type is the making of one layer: it starts the helper, and its
// destructor waits for the helper's end. Keep it only as long as the paint that made it.
class CapaEstatica
{
public:
    using Pintor = std::function<void (juce::Graphics&)>; // draws in window coordinates

    struct Pintores
    {
        Pintor decorado;               // the marks under everything
        juce::Image ruido;             // the noise tile, laid one pixel per physical pixel
        std::function<void()> sombras; // makes the painters' shadow masks ahead; any thread
        Pintor encima;                 // the cards' static parts, on this thread only
    };

    // The layer kept for `escala`, or a null image.
    static juce::Image guardada (float escala);

    // Makes the layer for a canvas of `ancho` x `alto` at `escala` and keeps it.
    // `aPoblar` are images the helper readies once its share is done. A failure on the
    // helper is thrown here; with no thread to be had, this thread does it all.
    CapaEstatica (int ancho, int alto, float escala, const Pintores&, std::vector<juce::Image> aPoblar);
    ~CapaEstatica();

    const juce::Image& imagen() const { return capa; }

    CapaEstatica (const CapaEstatica&) = delete;
    CapaEstatica& operator= (const CapaEstatica&) = delete;

private:
    void terminar(); // waits for the helper, if there is one

    juce::Image capa;
    std::thread ayudante;
};
} // namespace fervox
