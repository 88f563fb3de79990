#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

namespace fervox
{
// Whether a file is a regular one, so that reading it ends: a pipe or a device
// put in its place would hold the reader up, or never end.
inline bool esArchivoNormal (const juce::File& f)
{
    std::error_code error;
#if JUCE_WINDOWS
    const std::filesystem::path ruta (f.getFullPathName().toWideCharPointer());
#else
    const std::filesystem::path ruta (f.getFullPathName().toStdString());
#endif
    return std::filesystem::is_regular_file (ruta, error);
}
} // namespace fervox
