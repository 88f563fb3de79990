// The built LV2 bundle: described by Debian's lilv, and run on WAV files by
// JUCE's own LV2 hosting classes.

#include "Anfitrion.h"
#include "processor/PresetsFabrica.h"

#include <lilv/lilv.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace
{
using anfitrion::tabla;

// The bundle folder itself: lilv loads it directly, while cargar searches its parent.
const juce::File carpetaBundle { FERVOX_LV2_DIR };

// A lilv world holding only our bundle.
struct MundoLilv
{
    // Initialised before the constructor body runs, which already needs it to make nodes.
    LilvWorld* mundo = lilv_world_new();
    const LilvPlugin* plugin = nullptr;

    MundoLilv()
    {
        // LV2 bundle URIs end in a slash, because relative references inside the bundle are
        // resolved against them. The slash is added here as the folder's URL comes without one.
        const auto uriBundle = juce::URL (carpetaBundle).toString (false) + "/";
        LilvNode* bundle = lilv_new_uri (mundo, uriBundle.toRawUTF8());
        // Loads this one bundle instead of whatever is installed on the machine, so another copy
        // of the plug-in cannot answer in its place.
        lilv_world_load_bundle (mundo, bundle);
        lilv_node_free (bundle);
        LilvNode* uri = lilv_new_uri (mundo, FERVOX_LV2_URI);
        // Null if the bundle does not describe this URI; the test asserts on it before anything
        // else uses it. The plugin belongs to the world and must not be freed on its own.
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (mundo), uri);
        lilv_node_free (uri);
    }
    ~MundoLilv() { lilv_world_free (mundo); }

    // The caller owns the returned node and must release it with lilv_node_free while the world
    // still exists.
    LilvNode* uri (const char* u) { return lilv_new_uri (mundo, u); }
};

// Returns a copy, so the text stays valid after its node is freed. A null node becomes an empty
// string, which lets callers compare a missing value like any other.
std::string texto (const LilvNode* n)
{
    return n != nullptr ? lilv_node_as_string (n) : "";
}

// Its name, its class and the features a host must offer (none).
void comprobarDescripcion (MundoLilv& w)
{
    LilvNode* nombre = lilv_plugin_get_name (w.plugin);
    EXPECT_EQ (texto (nombre), "Fervox 808");
    lilv_node_free (nombre);
    {
        LilvNode* tipo = w.uri ("http://www.w3.org/1999/02/22-rdf-syntax-ns#type");
        LilvNode* distorsion = w.uri (LV2_CORE_PREFIX "DistortionPlugin");
        // Asks for the type statement itself, so it holds even if the plug-in declares further
        // classes beside this one.
        EXPECT_TRUE (lilv_world_ask (w.mundo, lilv_plugin_get_uri (w.plugin), tipo, distorsion));
        lilv_node_free (tipo);
        lilv_node_free (distorsion);
    }
    LilvNodes* requeridas = lilv_plugin_get_required_features (w.plugin);
    EXPECT_EQ (lilv_nodes_size (requeridas), 0u) << "any host can run it";
    lilv_nodes_free (requeridas);
}

// Two audio inputs and two audio outputs; bypass and latency on designated ports.
void comprobarPuertosDeAudio (MundoLilv& w)
{
    LilvNode* audio = w.uri (LV2_CORE__AudioPort);
    LilvNode* entrada = w.uri (LV2_CORE__InputPort);
    LilvNode* salida = w.uri (LV2_CORE__OutputPort);
    int entradas = 0, salidas = 0;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (w.plugin); ++i)
    {
        const LilvPort* puerto = lilv_plugin_get_port_by_index (w.plugin, i);
        // Control and other non-audio ports are skipped, so the totals count audio channels only.
        if (lilv_port_is_a (w.plugin, puerto, audio))
        {
            entradas += lilv_port_is_a (w.plugin, puerto, entrada) ? 1 : 0;
            salidas += lilv_port_is_a (w.plugin, puerto, salida) ? 1 : 0;
        }
    }
    EXPECT_EQ (entradas, 2);
    EXPECT_EQ (salidas, 2);
    EXPECT_TRUE (lilv_plugin_has_latency (w.plugin));
    // Looks each port up by its designation, as a host does, and only then checks the symbol. The
    // direction is part of the lookup: enabled is searched among the inputs, latency among the
    // outputs. The class nodes are still in use here, so they are freed after the loop.
    for (const auto& [designacion, simbolo, clase] : { std::tuple { LV2_CORE_PREFIX "enabled", "activo", entrada },
                                                       std::tuple { LV2_CORE__latency, "latencia", salida } })
    {
        LilvNode* d = w.uri (designacion);
        const LilvPort* puerto = lilv_plugin_get_port_by_designation (w.plugin, clase, d);
        // Freed before the assertion, which would return from the function on a null port.
        lilv_node_free (d);
        ASSERT_NE (puerto, nullptr) << designacion;
        EXPECT_EQ (texto (lilv_port_get_symbol (w.plugin, puerto)), simbolo);
    }
    for (auto* n : { audio, entrada, salida })
        lilv_node_free (n);
}

// The unit a port declares, "" without one.
std::string unidadDe (MundoLilv& w, const LilvPort* puerto)
{
    LilvNode* unidad = w.uri ("http://lv2plug.in/ns/extensions/units#unit");
    LilvNodes* unidades = lilv_port_get_value (w.plugin, puerto, unidad);
    // The first node belongs to the collection, so its text is copied before the collection is
    // freed.
    const auto uri = unidades != nullptr ? texto (lilv_nodes_get_first (unidades)) : "";
    lilv_nodes_free (unidades);
    lilv_node_free (unidad);
    return uri;
}

// The named values of a port, by value.
std::map<float, std::string> puntosDe (MundoLilv& w, const LilvPort* puerto)
{
    // Keyed by value, so the order in which the bundle lists the points does not matter; a value
    // listed twice keeps its last label.
    std::map<float, std::string> puntos;
    LilvScalePoints* escala = lilv_port_get_scale_points (w.plugin, puerto);
    LILV_FOREACH (scale_points, it, escala)
    {
        const LilvScalePoint* punto = lilv_scale_points_get (escala, it);
        puntos[lilv_node_as_float (lilv_scale_point_get_value (punto))] = texto (lilv_scale_point_get_label (punto));
    }
    lilv_scale_points_free (escala);
    return puntos;
}

// A control input for the parameter, its symbol the ID, with name, range,
// default, unit or toggle, and the character's four named values or a
// parameter of choices' values, named.
void comprobarPuertoDeParametro (MundoLilv& w, const anfitrion::ParametroVisto& e)
{
    SCOPED_TRACE (e.id);
    // A symbol is a plain string in LV2, not a URI, hence lilv_new_string instead of w.uri.
    LilvNode* simbolo = lilv_new_string (w.mundo, e.id);
    const LilvPort* puerto = lilv_plugin_get_port_by_symbol (w.plugin, simbolo);
    lilv_node_free (simbolo);
    ASSERT_NE (puerto, nullptr);
    LilvNode* entrada = w.uri (LV2_CORE__InputPort);
    LilvNode* control = w.uri (LV2_CORE__ControlPort);
    LilvNode* conmutable = w.uri (LV2_CORE__toggled);
    EXPECT_TRUE (lilv_port_is_a (w.plugin, puerto, entrada) && lilv_port_is_a (w.plugin, puerto, control));
    LilvNode* nombrePuerto = lilv_port_get_name (w.plugin, puerto);
    EXPECT_EQ (texto (nombrePuerto), e.nombre);
    lilv_node_free (nombrePuerto);
    // lilv_port_get_range allocates the three nodes and leaves them to the caller to free.
    LilvNode *defecto = nullptr, *minimo = nullptr, *maximo = nullptr;
    lilv_port_get_range (w.plugin, puerto, &defecto, &minimo, &maximo);
    EXPECT_FLOAT_EQ (lilv_node_as_float (minimo), e.minimo);
    EXPECT_FLOAT_EQ (lilv_node_as_float (maximo), e.maximo);
    EXPECT_FLOAT_EQ (lilv_node_as_float (defecto), e.defecto);
    for (auto* n : { defecto, minimo, maximo })
        lilv_node_free (n);
    const std::string etiqueta = e.etiqueta;
    // Compared for equality, so a switch must be marked as toggled and an ordinary parameter must
    // not be.
    EXPECT_EQ (lilv_port_has_property (w.plugin, puerto, conmutable), e.interruptor);
    // dB and % must map to the standard LV2 units; with any other label the port must declare no
    // unit at all, which unidadDe reports as an empty string.
    EXPECT_EQ (unidadDe (w, puerto), etiqueta == "dB"  ? "http://lv2plug.in/ns/extensions/units#db"
                                     : etiqueta == "%" ? "http://lv2plug.in/ns/extensions/units#pc"
                                                       : "");
    // The character is a percentage that also names four of its values, so it is singled out by
    // ID. A parameter with choices must name exactly those, and the rest must have no named
    // points. The bytes \xc3\xa1 are the UTF-8 form of á; the letter after them is not a
    // hexadecimal digit, so the escape ends where it should.
    if (etiqueta == "%" && std::string (e.id) == "caracter")
        EXPECT_EQ (puntosDe (w, puerto),
                   (std::map<float, std::string> {
                       { 12.0f, "Suave" }, { 43.0f, "C\xc3\xa1lido" }, { 75.0f, "Duro" }, { 94.0f, "Clip" } }));
    else if (!e.elecciones.empty())
        EXPECT_EQ (puntosDe (w, puerto), (std::map<float, std::string> (e.elecciones.begin(), e.elecciones.end())));
    else
        EXPECT_TRUE (puntosDe (w, puerto).empty());
    for (auto* n : { entrada, control, conmutable })
        lilv_node_free (n);
}

// The labels of the presets the bundle offers.
std::set<std::string> rotulosDePresets (MundoLilv& w)
{
    LilvNode* preset = w.uri ("http://lv2plug.in/ns/ext/presets#Preset");
    LilvNode* rotulo = w.uri ("http://www.w3.org/2000/01/rdf-schema#label");
    std::set<std::string> rotulos;
    LilvNodes* presets = lilv_plugin_get_related (w.plugin, preset);
    LILV_FOREACH (nodes, it, presets)
    {
        const LilvNode* p = lilv_nodes_get (presets, it);
        // A preset's own data may live in a file the manifest only points to, so it has to be
        // loaded before its label can be asked for. Without a label, texto puts an empty string in
        // the set and the comparison fails.
        lilv_world_load_resource (w.mundo, p);
        LilvNode* r = lilv_world_get (w.mundo, p, rotulo, nullptr);
        rotulos.insert (texto (r));
        // r came from lilv_world_get and is ours to free; p belongs to the collection and is not.
        lilv_node_free (r);
    }
    lilv_nodes_free (presets);
    lilv_node_free (preset);
    lilv_node_free (rotulo);
    return rotulos;
}

TEST (Lv2, LilvListsThePortsWithTheParametersRangesAndThePresets)
{
    MundoLilv w;
    ASSERT_NE (w.plugin, nullptr) << "lilv did not find " << FERVOX_LV2_URI;
    comprobarDescripcion (w);
    comprobarPuertosDeAudio (w);
    for (const auto& e : tabla)
        comprobarPuertoDeParametro (w, e);
    // Every factory preset, by label.
    std::set<std::string> deFabrica;
    // Both sides are sets, so the order is free, but a missing, renamed or extra preset fails the
    // test.
    for (int k = 0; k < fervox::presets::numDeFabrica; ++k)
        deFabrica.insert (fervox::presets::deFabrica[k].nombre);
    EXPECT_EQ (rotulosDePresets (w), deFabrica);
}

// Returns an instance already prepared for fs and bloque, or null if the URI does not resolve to
// exactly one plug-in or it cannot be created.
std::unique_ptr<juce::AudioPluginInstance> cargar (double fs, int bloque)
{
    juce::LV2PluginFormat formato;
    // Run for its effect on formato, not for its result: it makes the bundles under that folder
    // known, and the next call then finds ours by URI.
    formato.searchPathsForPlugins (juce::FileSearchPath (carpetaBundle.getParentDirectory().getFullPathName()), true,
                                   false);
    juce::OwnedArray<juce::PluginDescription> tipos;
    formato.findAllTypesForFile (tipos, FERVOX_LV2_URI);
    if (tipos.size() != 1)
        return nullptr;
    juce::String error;
    auto instancia = formato.createInstanceFromDescription (*tipos[0], fs, bloque, error);
    if (instancia != nullptr)
        instancia->prepareToPlay (fs, bloque);
    return instancia;
}

// Returns the first parameter with that name, or null if there is none. The 64 is the longest name
// asked for, so a longer one would not match.
juce::AudioProcessorParameter* porNombre (juce::AudioPluginInstance& p, const char* nombre)
{
    for (auto* parametro : p.getParameters())
        if (parametro->getName (64) == nombre)
            return parametro;
    return nullptr;
}

void escribirWav (const juce::File& archivo, const std::vector<std::vector<float>>& senal, double fs)
{
    // The length of the first channel is used for all, so senal must hold at least one channel and
    // the others must be as long.
    juce::AudioBuffer<float> buffer ((int) senal.size(), (int) senal[0].size());
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, senal[(size_t) ch].data(), buffer.getNumSamples());
    // JUCE's output stream appends to a file that exists, so an old one has to go first.
    archivo.deleteFile();
    std::unique_ptr<juce::OutputStream> flujo = archivo.createOutputStream();
    juce::WavAudioFormat wav;
    // At 32 bits JUCE writes WAV samples as floats, so the signal goes through the file without
    // being rounded to integers.
    std::unique_ptr<juce::AudioFormatWriter> escritor (
        wav.createWriterFor (flujo.get(), fs, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    ASSERT_NE (escritor, nullptr);
    // The writer owns the stream only once it has been created. Releasing it after the assertion
    // leaves flujo to delete it if creation fails.
    flujo.release();
    escritor->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

std::vector<std::vector<float>> leerWav (const juce::File& archivo, double& fs)
{
    juce::WavAudioFormat wav;
    // The reader takes over the stream, and the true has it deleted when the file cannot be read
    // as WAV. In that case the result is empty and fs keeps its earlier value.
    std::unique_ptr<juce::AudioFormatReader> lector (wav.createReaderFor (archivo.createInputStream().release(), true));
    if (lector == nullptr)
        return {};
    fs = lector->sampleRate;
    juce::AudioBuffer<float> buffer ((int) lector->numChannels, (int) lector->lengthInSamples);
    lector->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    std::vector<std::vector<float>> senal ((size_t) buffer.getNumChannels());
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        senal[(size_t) ch].assign (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples());
    return senal;
}

TEST (Lv2, ProcessesAWavFileWithTheReportedDelay)
{
    juce::TemporaryFile entradaWav (".wav"), salidaWav (".wav");
    constexpr double fsArchivo = 44100.0;
    constexpr int muestras = 44100;
    constexpr int click = 30000;

    // Half a second of a quiet tone to settle on, silence, then one click.
    std::vector<std::vector<float>> senal (2, std::vector<float> (muestras, 0.0f));
    // At 44100 Hz a step of 0.0627 radians per sample is a tone of about 440 Hz.
    for (int i = 0; i < 22050; ++i)
        senal[0][(size_t) i] = senal[1][(size_t) i] = 0.25f * std::sin (0.0627f * (float) i);
    senal[0][click] = senal[1][click] = 1.0f;
    escribirWav (entradaWav.getFile(), senal, fsArchivo);

    double fs = 0.0;
    const auto leida = leerWav (entradaWav.getFile(), fs);
    ASSERT_EQ (leida.size(), 2u);
    auto p = cargar (fs, 512);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "Fervox 808");

    // Parameter changes and the latency port reach the host with the next block.
    porNombre (*p, "Mezcla")->setValueNotifyingHost (0.0f);
    // With the mix at 0 and the volume compensation off, the input should come back delayed and at
    // its own level, which is what the checks at the end compare.
    porNombre (*p, "Compensar volumen")->setValueNotifyingHost (0.0f);
    anfitrion::procesar (*p, std::vector<std::vector<float>> (2, std::vector<float> (512, 0.0f)), 512);
    EXPECT_EQ (p->getLatencySamples(), anfitrion::latencia);

    escribirWav (salidaWav.getFile(), anfitrion::procesar (*p, leida, 512), fs);
    const auto salida = leerWav (salidaWav.getFile(), fs);
    ASSERT_EQ (salida.size(), 2u);
    // The output is as long as the input, so the delay pushes the end of the signal out of the
    // file; the click at 30000 is early enough to stay in.
    ASSERT_EQ (salida[0].size(), (size_t) muestras);

    for (const auto& canal : salida)
    {
        // The tone stops at 22050, and checking from 25000 leaves 2950 samples, about 67 ms, for
        // it to die away. The loop runs up to the sample just before the delayed click, so a click
        // that comes even one sample early fails.
        for (size_t n = 25000; n < (size_t) (click + anfitrion::latencia); ++n)
            ASSERT_NEAR (canal[n], 0.0f, 1e-3f) << n;
        EXPECT_NEAR (canal[click + anfitrion::latencia], 1.0f, 1e-3f);
    }
}

// Each instance is loaded afresh at 48000 Hz with blocks of 256. The shared check names parameters
// by their index in tabla, which is turned into the hosted parameter through its name.
TEST (Lv2, NonFiniteControlValuesLeaveTheSoundAsTheLastFiniteValueMadeIt)
{
    // Through the framework's LV2 host, which writes what it is sent into the
    // control ports as they are.
    anfitrion::sonidoAlojadoComoElGemelo<anfitrion::Alojada> ([] { return cargar (48000.0, 256); },
                                                              [] (juce::AudioPluginInstance& p, int indice)
                                                              { return porNombre (p, tabla[indice].nombre); });
}
} // namespace
