#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What the window remembers for the user, across instances and sessions: the
// zoom last chosen. It lives in a small text file of its own in the system's
// usual place for a user's settings (Linux: $XDG_CONFIG_HOME, or ~/.config;
// Windows: %APPDATA%; macOS: ~/Library/Application Support), in the folder
// "Fervox 808". It holds nothing of the sound: a session sounds the same
// whatever it says.
namespace fervox::preferencias
{
juce::File archivo();

// The zoom the file holds, or nothing if it is missing, unreadable or holds none.
std::optional<float> zoomGuardado();

// Writes the zoom; false if the file could not be written.
bool guardarZoom (float zoom);

// The zoom in a file's text: a line "zoom=PERCENT". Exposed for the tests.
std::optional<float> leerZoom (const juce::String& contenido);
} // namespace fervox::preferencias
