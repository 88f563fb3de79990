// The installed plug-ins, found as a host finds them: the framework's VST3 and
// LV2 hosts scan their default folders (the user's, then the system's) with the
// scanner hosts use, and the copies found in the system folders are loaded and
// run. Run it with HOME pointing at an empty folder, so that no per-user copy
// can stand in for the installed one.

#include "conduccion/Conduccion.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace
{
constexpr double fs = 48000.0;
constexpr int bloque = 512;
constexpr int latencia = 61;

// A host's scan of the format's default folders; the description of our plug-in, if found.
std::optional<juce::PluginDescription> escanear (juce::AudioPluginFormat& formato)
{
    juce::KnownPluginList lista;
    const auto pedal = juce::File::createTempFile ("fervox-escaneo");
    juce::PluginDirectoryScanner escaner (lista, formato, formato.getDefaultLocationsToSearch(), true, pedal);
    juce::String nombre;
    while (escaner.scanNextFile (true, nombre))
    {
    }
    pedal.deleteFile();
    for (const auto& d : lista.getTypes())
        if (d.name == FERVOX_PRODUCTO)
            return d;
    return std::nullopt;
}

std::unique_ptr<juce::AudioPluginInstance> cargar (juce::AudioPluginFormat& formato,
                                                   const juce::PluginDescription& descripcion)
{
    juce::String error;
    auto p = formato.createInstanceFromDescription (descripcion, fs, bloque, error);
    EXPECT_NE (p, nullptr) << error;
    if (p != nullptr)
    {
        p->prepareToPlay (fs, bloque);
        // The latency reaches the host through its run loop (VST3) or after a block (LV2).
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
    return p;
}

fervox::Senal seno (int muestras)
{
    fervox::Senal s (2, std::vector<float> ((size_t) muestras));
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < s[ch].size(); ++i)
            s[ch][i] = 0.5f * (float) std::sin (2.0 * M_PI * 220.0 * (double) i / fs + (double) ch);
    return s;
}

struct Formato
{
    const char* nombre;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> crear;
    const char* carpetaSistema;
};

const Formato formatos[] = {
    { "VST3", [] { return std::make_unique<juce::VST3PluginFormat>(); }, "/usr/lib/vst3" },
    { "LV2", [] { return std::make_unique<juce::LV2PluginFormat>(); }, "/usr/lib/lv2" },
};

TEST (Sistema, HostsFindTheInstalledPlugInsByScanningAndRunThem)
{
    std::vector<fervox::Senal> salidas;
    for (const auto& f : formatos)
    {
        SCOPED_TRACE (f.nombre);
        auto formato = f.crear();
        const auto carpetas = formato->getDefaultLocationsToSearch();
        bool buscaEnElSistema = false;
        for (int i = 0; i < carpetas.getNumPaths(); ++i)
            buscaEnElSistema = buscaEnElSistema || carpetas[i] == juce::File (f.carpetaSistema);
        EXPECT_TRUE (buscaEnElSistema) << f.carpetaSistema
                                       << " is not among the folders hosts search: " << carpetas.toString();

        const auto descripcion = escanear (*formato);
        ASSERT_TRUE (descripcion.has_value())
            << "no host scan of " << carpetas.toString() << " found " << FERVOX_PRODUCTO;
        EXPECT_EQ (descripcion->manufacturerName, "Tremalith Studios");
        EXPECT_FALSE (descripcion->isInstrument);
        if (f.nombre == std::string ("VST3"))
            EXPECT_TRUE (descripcion->fileOrIdentifier.startsWith (juce::String (f.carpetaSistema) + "/"))
                << descripcion->fileOrIdentifier;
        else
            EXPECT_EQ (descripcion->fileOrIdentifier, FERVOX_LV2_URI);

        auto p = cargar (*formato, *descripcion);
        ASSERT_NE (p, nullptr);
        const auto salida = fervox::procesarEnBloques (*p, seno (8 * bloque), fervox::troceoFijo (bloque));
        EXPECT_EQ (p->getLatencySamples(), latencia);

        // Once the latency and the fade-in have passed: sound, and finite.
        double suma = 0.0;
        for (const auto& canal : salida)
            for (size_t i = 4 * bloque; i < canal.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (canal[i]));
                suma += (double) canal[i] * canal[i];
            }
        EXPECT_GT (suma, 0.01 * 4 * bloque);
        salidas.push_back (salida);
    }

    // Both formats wrap the same processor: the same input gives the same output.
    ASSERT_EQ (salidas.size(), 2u);
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < salidas[0][ch].size(); ++i)
            ASSERT_NEAR (salidas[0][ch][i], salidas[1][ch][i], 1.0e-6f) << "channel " << ch << " sample " << i;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
