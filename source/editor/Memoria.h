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
inline void poblar (const juce::Image& imagen)
{
#if (JUCE_LINUX || JUCE_BSD) && defined(MADV_POPULATE_WRITE)
    if (!imagen.isValid())
        return;
    const juce::Image::BitmapData datos (imagen, juce::Image::BitmapData::readOnly);
    const auto pagina = (std::uintptr_t)::sysconf (_SC_PAGESIZE);
    const auto inicio = reinterpret_cast<std::uintptr_t> (datos.getLinePointer (0));
    const auto fin = inicio + (std::uintptr_t) datos.height * (std::uintptr_t) datos.lineStride;
    // Whole pages around the pixels: those are mapped, and populating changes no content.
    const auto primera = inicio & ~(pagina - 1);
    const auto ultima = (fin + pagina - 1) & ~(pagina - 1);
    ::madvise (reinterpret_cast<void*> (primera), ultima - primera, MADV_POPULATE_WRITE); // advice only
#else
    juce::ignoreUnused (imagen);
#endif
}
} // namespace fervox::memoria
