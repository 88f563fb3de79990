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

// The product's folder in the user's usual place for settings or for data:
// Linux $XDG_CONFIG_HOME (~/.config) or $XDG_DATA_HOME (~/.local/share), each
// variable counting only when it holds an absolute path (the framework's own
// lookup reads neither); Windows %APPDATA%; macOS ~/Library/Application Support.
enum class Guardado
{
    ajustes,
    datos
};
inline juce::File carpetaDelUsuario (Guardado que)
{
#if JUCE_LINUX || JUCE_BSD
    const bool ajustes = que == Guardado::ajustes;
    const auto xdg = juce::SystemStats::getEnvironmentVariable (ajustes ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : juce::File (ajustes ? "~/.config" : "~/.local/share");
#elif JUCE_MAC
    juce::ignoreUnused (que);
    const auto base =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
    juce::ignoreUnused (que);
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    return base.getChildFile ("Fervox 808");
}
} // namespace fervox
