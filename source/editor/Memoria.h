#pragma once

#include <juce_graphics/juce_graphics.h>

#if JUCE_LINUX || JUCE_BSD
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

// A fresh image's pixels are memory the system has only promised: every page is made
// real the first time something is drawn on it, and on a virtual machine that costs
// more than the drawing. poblar makes them real ahead, from any thread, without
// changing a pixel, so that another thread can do it while the painter draws.
namespace fervox::memoria
{
// The image's rows from `desde` (a share of its height, 0 to 1) to `hasta`.
inline void poblar (const juce::Image& imagen, float desde = 0.0f, float hasta = 1.0f)
{
#if (JUCE_LINUX || JUCE_BSD) && defined(MADV_POPULATE_WRITE)
    if (!imagen.isValid())
        return;
    const juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::readOnly);
    const auto fila = [&datos] (float parte) { return juce::roundToInt (parte * (float) datos.height); };
    const auto pagina = (std::uintptr_t)::sysconf (_SC_PAGESIZE);
    const auto inicio = reinterpret_cast<std::uintptr_t> (datos.getLinePointer (0)) +
                        (std::uintptr_t) fila (desde) * (std::uintptr_t) datos.lineStride;
    const auto fin = reinterpret_cast<std::uintptr_t> (datos.getLinePointer (0)) +
                     (std::uintptr_t) fila (hasta) * (std::uintptr_t) datos.lineStride;
    // Whole pages around the rows: those are mapped, and populating changes no content.
    const auto primera = inicio & ~(pagina - 1);
    const auto ultima = (fin + pagina - 1) & ~(pagina - 1);
    if (ultima > primera)
        ::madvise (reinterpret_cast<void*> (primera), ultima - primera, MADV_POPULATE_WRITE); // advice only
#else
    juce::ignoreUnused (imagen, desde, hasta);
#endif
}
} // namespace fervox::memoria
