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
    return carpetaDelUsuario (Guardado::ajustes).getChildFile ("ventana.settings");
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
