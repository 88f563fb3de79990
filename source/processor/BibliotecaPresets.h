#pragma once

// The user's presets: files in a folder of their own, each the state block as
// the plug-in saves it (so fervox-render --state-in reads one and --state-out
// makes one), grouped by the subfolders directly inside it. Reading checks a
// file as the plug-in's restore would take it, and gives what a preset sets:
// the sound's parameters, not the two oversampling settings, which are the
// machine's business. Nothing here runs on the audio thread.

#include "Parametros.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fervox::presets
{
// A preset file's name ends so.
inline constexpr const char* extension = ".fervox";
// No block the plug-in writes comes near this; a larger file is not read at all.
inline constexpr juce::int64 tamanoMaximo = 1 << 20;
// A name is at most this many characters (it is a file's name too).
inline constexpr int nombreMaximo = 64;

// The user's folder: Linux $XDG_DATA_HOME/Fervox 808/Presets (~/.local/share by
// default), Windows %APPDATA%\Fervox 808\Presets, macOS ~/Library/Application
// Support/Fervox 808/Presets.
juce::File carpetaUsuario();

struct Preset
{
    juce::String grupo; // the subfolder; empty at the top
    juce::String nombre;
    juce::File archivo;
};

// The presets in `carpeta` and in its subfolders one level down, by group
// (the top first) and then by name, ignoring case.
std::vector<Preset> listar (const juce::File& carpeta);

// Why something could not be done; each says so in a short Spanish sentence.
enum class Fallo
{
    nombreVacio,
    nombreNoValido,
    yaExiste,
    noSePuedeEscribir,
    noSePuedeLeer,
    vacio,
    enorme,
    ajeno, // a file of no plug-in's or of another's: no state block of ours
};
juce::String mensaje (Fallo);

// Whether a name (of a preset or a group) can be a file's name in any system:
// not empty, no path separators, not "." or "..", no control characters, no
// characters Windows refuses, no trailing dot or space, at most nombreMaximo.
std::optional<Fallo> revisarNombre (const juce::String& nombre, bool vacioVale = false);

// The parameters that make the sound: all but the two oversampling settings,
// which are the machine's business. Presets and A/B set these, and only these.
constexpr bool esDeSonido (const DescripcionParametro& d) noexcept
{
    return std::string_view (d.id) != idParam::calidad && std::string_view (d.id) != idParam::exportacion;
}

// What a preset sets: each sound parameter's ID and value in its own units.
using Valores = std::map<std::string, float>;

struct Lectura
{
    std::optional<Valores> valores;
    Fallo fallo = Fallo::ajeno; // why there are none
};
// A preset file's values, from a state block as restore reads it. A block that
// names none of the sound's parameters is foreign.
Lectura leer (const juce::File&);
Lectura leerBloque (const void* datos, size_t tamano);

// Writes `bloque` as the preset `nombre` of `grupo` (created if need be). An
// existing one is replaced only if `reemplazar` (the window asks first).
// Written beside its place and moved there, so a preset is never half written.
std::optional<Fallo> guardar (const juce::File& carpeta, const juce::String& grupo, const juce::String& nombre,
                              const juce::MemoryBlock& bloque, bool reemplazar);
} // namespace fervox::presets
