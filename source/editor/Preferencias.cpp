#include "Preferencias.h"

#include "Zoom.h"

#include "processor/Archivos.h"

namespace fervox::preferencias
{
namespace
{
const char* const claveZoom = "zoom=";
// A file of settings is a few lines; anything longer is not one of ours.
constexpr juce::int64 tamanoMaximo = 4096;
} // namespace

juce::File archivo()
{
#if JUCE_LINUX || JUCE_BSD
    // The base directory's variable counts only when it holds an absolute path.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto carpeta = juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : juce::File ("~/.config");
#elif JUCE_MAC
    const auto carpeta =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
    const auto carpeta = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    return carpeta.getChildFile ("Fervox 808").getChildFile ("ventana.settings");
}

std::optional<float> leerZoom (const juce::String& contenido)
{
    for (const auto& linea : juce::StringArray::fromLines (contenido))
    {
        const auto limpia = linea.trim();
        if (!limpia.startsWith (claveZoom))
            continue;
        const auto cifra = limpia.fromFirstOccurrenceOf (claveZoom, false, false).trim();
        // Digits and one point only: no sign, no exponent, no trailing words.
        if (cifra.isEmpty() || cifra.length() > 12 || !cifra.containsOnly ("0123456789.") ||
            cifra.indexOfChar ('.') != cifra.lastIndexOfChar ('.'))
            return std::nullopt;
        const float z = cifra.getFloatValue() / 100.0f;
        if (!(z >= zoom::minimo && z <= zoom::maximo))
            return std::nullopt;
        return z;
    }
    return std::nullopt;
}

std::optional<float> zoomGuardado()
{
    const auto f = archivo();
    // A regular file only: a pipe or a device put there would hold the window up.
    if (!esArchivoNormal (f) || f.getSize() > tamanoMaximo)
        return std::nullopt;
    juce::FileInputStream entrada (f);
    if (!entrada.openedOk())
        return std::nullopt;
    return leerZoom (entrada.readString());
}

bool guardarZoom (float z)
{
    const auto f = archivo();
    if (!f.getParentDirectory().createDirectory())
        return false;
    // Written whole beside the file and moved over it, so no reader sees half of it.
    juce::TemporaryFile temporal (f);
    if (!temporal.getFile().replaceWithText (claveZoom + juce::String (zoom::acotado (z) * 100.0f, 2) + "\n"))
        return false;
    return temporal.overwriteTargetFileWithTemporary();
}
} // namespace fervox::preferencias
