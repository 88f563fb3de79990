// Writes the LV2 bundle's description at build time: manifest.ttl, dsp.ttl
// (the ports), presets.ttl and ui.ttl. The parameters' ports come from the
// processor's own parameters (IDs, names, ranges, defaults, units), the
// character's named values from the list the window's buttons use, and the
// presets from the factory presets' table the window's menu lists, so the
// description never disagrees with the plug-in.
//
//   fervox-lv2-ttl BUNDLE-FOLDER BINARY-NAME

#include "Puertos.h"
#include "dsp/Compensacion.h"
#include "processor/Parametros.h"
#include "processor/PresetsFabrica.h"
#include "processor/Procesador.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
namespace lv2 = fervox::lv2;

const juce::String uri = JucePlugin_LV2URI;
const juce::String uriVentana = lv2::uriVentana;

// Each Turtle document is parsed on its own, so all four files start with this block. A prefix
// used by any of the writers below has to be declared here.
const char* const prefijos = "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                             "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A Turtle string, escaped.
juce::String cadena (const juce::String& s)
{
    // Backslashes go first. In the other order the backslash put before a quote would itself be
    // doubled, and the quote would end the string early.
    return "\"" + s.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// A Turtle decimal: always with a point, never in exponent form.
juce::String numero (double v)
{
    // Six fixed decimals, so finer differences are rounded away: 0.5 starts as "0.500000" and
    // leaves as "0.5".
    auto s = juce::String (v, 6);
    // The second test keeps one zero after the point: 100 ends as "100.0". Cut to "100.", Turtle
    // would read an integer followed by the end of the statement.
    while (s.endsWith ("0") && !s.endsWith (".0"))
        s = s.dropLastCharacters (1);
    return s;
}

// A Turtle integer, for the values of an integer or toggled port: tools that
// read the datatype take a decimal there for a value the port cannot hold.
juce::String entero (double v)
{
    if (v != std::round (v))
    {
        std::cerr << "fervox-lv2-ttl: " << v << " is the value of an integer port, and not a whole number\n";
        std::exit (1);
    }
    return juce::String ((long long) std::llround (v));
}

using Numero = juce::String (*) (double);

// The plug-in's LV2 version (minor and micro; LV2 has no major, the URI is
// one) from the project's MAJOR.MINOR.PATCH. LV2 takes a minor version of zero,
// or an odd minor or micro version, for a development version, which hosts
// may hide; every version the project gives is a release. So both are even:
// the minor counts the project's major and minor versions together, from 1,
// and the micro its patch. They grow with the project's version as long as
// its minor stays below 1000.
struct VersionLv2
{
    int menor, micro;
};

constexpr VersionLv2 versionLv2 (int mayor, int menor, int parche)
{
    return { 2 * (1000 * mayor + menor + 1), 2 * parche };
}

constexpr bool anterior (VersionLv2 a, VersionLv2 b)
{
    return a.menor < b.menor || (a.menor == b.menor && a.micro < b.micro);
}

static_assert (anterior (versionLv2 (0, 0, 0), versionLv2 (0, 0, 1)) &&
                   anterior (versionLv2 (0, 0, 9), versionLv2 (0, 1, 0)) &&
                   anterior (versionLv2 (0, 999, 9), versionLv2 (1, 0, 0)) &&
                   anterior (versionLv2 (1, 9, 9), versionLv2 (2, 0, 0)),
               "the LV2 version grows with the project's");
static_assert (FERVOX_VERSION_MENOR < 1000, "the project's minor version must stay below 1000 (see versionLv2)");
constexpr auto version = versionLv2 (FERVOX_VERSION_MAYOR, FERVOX_VERSION_MENOR, FERVOX_VERSION_PARCHE);
static_assert (version.menor > 0 && version.menor % 2 == 0 && version.micro % 2 == 0, "a release to LV2 tools");

// What the plug-in is, in a line and at length.
const char* const resumen = "A stereo saturator";
const char* const descripcion =
    "One drive knob pushes the signal into a family of curves that morphs from soft through warm and hard to a "
    "clip, at 4x linear-phase oversampling, with a latency-aligned parallel mix, automatic loudness compensation, "
    "a DC blocker, an output gain and a 0 dBFS ceiling.";

// juce::String takes a plain char pointer as ASCII, so text with accents, such as "Compensación",
// has to be decoded explicitly.
juce::String utf8 (const char* s)
{
    return juce::String (juce::CharPointer_UTF8 (s));
}

// An IRI reference to a file of the bundle, its name escaped where IRIs need it.
juce::String archivo (const juce::String& nombre)
{
    // A space, for example, becomes %20. The reference is relative, so it resolves beside the .ttl
    // file that holds it, wherever the bundle is installed.
    return "<" + juce::URL::addEscapeChars (nombre, false) + ">";
}

// The factory presets, in the table's order (the window's menu's too).
using Preset = fervox::presets::DeFabrica;
const Preset* const presets = fervox::presets::deFabrica;
const int numPresets = fervox::presets::numDeFabrica;

juce::String uriPreset (const Preset& p)
{
    return uri + "#preset-" + p.ascii;
}

float valorPorDefecto (const juce::RangedAudioParameter& p)
{
    // The framework keeps defaults normalised from 0 to 1, while the ports carry the parameter's
    // own units; leerControles does the opposite conversion.
    return p.convertFrom0to1 (p.getDefaultValue());
}

// Here `resto` is either empty or whole lines that each end in " ;", which Turtle accepts before
// the closing bracket. No separator follows the bracket: the caller joins the ports with commas.
juce::String puertoDeControl (const juce::String& clases, int indice, const juce::String& simbolo,
                              const juce::String& nombre, const juce::String& resto)
{
    return "\t\t[\n\t\t\ta " + clases + " ;\n\t\t\tlv2:index " + juce::String (indice) + " ;\n\t\t\tlv2:symbol " +
           cadena (simbolo) + " ;\n\t\t\tlv2:name " + cadena (nombre) + " ;\n" + resto + "\t\t]";
}

juce::String rango (double minimo, double maximo, double defecto, Numero escribir)
{
    return "\t\t\tlv2:default " + escribir (defecto) + " ;\n\t\t\tlv2:minimum " + escribir (minimo) +
           " ;\n\t\t\tlv2:maximum " + escribir (maximo) + " ;\n";
}

// The port of one parameter: range, default, unit, steps, the character's
// named values, and the window's help text as its comment.
juce::String puertoDeParametro (const juce::RangedAudioParameter& p, int indice)
{
    const auto& r = p.getNormalisableRange();
    const auto* fila = fervox::buscarParametro (p.getParameterID().toStdString());
    const bool eleccion = fila != nullptr && fila->unidad == fervox::Unidad::eleccion;
    const bool deEnteros = p.isBoolean() || r.interval >= 1.0f || eleccion;
    const Numero escribir = deEnteros ? entero : numero;
    juce::String resto = rango (r.start, r.end, valorPorDefecto (p), escribir);
    if (p.isBoolean())
        resto << "\t\t\tlv2:portProperty lv2:toggled , lv2:integer ;\n";
    else if (eleccion)
        resto << "\t\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n";
    else if (deEnteros)
        resto << "\t\t\tlv2:portProperty lv2:integer ;\n";
    else if (r.interval > 0.0f)
        resto << "\t\t\tpprops:rangeSteps " << juce::roundToInt ((r.end - r.start) / r.interval) + 1 << " ;\n";
    const auto unidad = fila != nullptr ? fila->unidad : fervox::Unidad::interruptor;
    if (unidad == fervox::Unidad::decibelios)
        resto << "\t\t\tunits:unit units:db ;\n";
    else if (unidad == fervox::Unidad::porcentaje)
        resto << "\t\t\tunits:unit units:pc ;\n";
    // Named values: the characters on caracter, a parameter of choices' choices.
    juce::StringArray puntos;
    const auto punto = [&] (const char* nombre, float valor)
    { puntos.add ("[ rdfs:label " + cadena (utf8 (nombre)) + " ; rdf:value " + escribir (valor) + " ]"); };
    if (p.getParameterID() == fervox::idParam::caracter)
        for (const auto& c : fervox::caracteres)
            punto (c.nombre, c.valor);
    for (int k = 0; eleccion && k < fila->numElecciones; ++k)
        punto (fila->elecciones[k].nombre, fila->elecciones[k].valor);
    if (!puntos.isEmpty())
        resto << "\t\t\tlv2:scalePoint " << puntos.joinIntoString (" ,\n\t\t\t\t") << " ;\n";
    if (fila != nullptr && fila->ayuda != nullptr)
        resto << "\t\t\trdfs:comment " << cadena (utf8 (fila->ayuda)) << " ;\n";
    return puertoDeControl ("lv2:InputPort , lv2:ControlPort", indice, p.getParameterID(), p.getName (64), resto);
}

juce::String dsp (Procesador& proc)
{
    const auto db = [] (float ganancia) { return (double) juce::Decibels::gainToDecibels (ganancia); };
    juce::StringArray puertos;
    const char* const nombresAudio[] = { "Entrada izquierda", "Entrada derecha", "Salida izquierda", "Salida derecha" };
    for (int k = 0; k < 4; ++k)
        puertos.add (puertoDeControl (k < 2 ? "lv2:InputPort , lv2:AudioPort" : "lv2:OutputPort , lv2:AudioPort", k,
                                      lv2::simbolos[k], nombresAudio[k], {}));
    const juce::String salida = "lv2:OutputPort , lv2:ControlPort";
    puertos.add (puertoDeControl ("lv2:InputPort , lv2:ControlPort", lv2::activo, lv2::simbolos[lv2::activo], "Activo",
                                  rango (0, 1, 1, entero) + "\t\t\tlv2:designation lv2:enabled ;\n"
                                                            "\t\t\tlv2:portProperty lv2:toggled , lv2:integer ;\n"));
    puertos.add (puertoDeControl (salida, lv2::latencia, lv2::simbolos[lv2::latencia], "Latencia",
                                  rango (0, 1024, 0, entero) +
                                      "\t\t\tlv2:designation lv2:latency ;\n"
                                      "\t\t\tlv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
                                      "\t\t\tunits:unit units:frame ;\n"));
    const juce::String decibelios = "\t\t\tunits:unit units:db ;\n";
    puertos.add (
        puertoDeControl (salida, lv2::nivelEntrada, lv2::simbolos[lv2::nivelEntrada], "Nivel de entrada",
                         rango (Procesador::sueloMedidoresDb, 6, Procesador::sueloMedidoresDb, numero) + decibelios));
    puertos.add (
        puertoDeControl (salida, lv2::nivelSalida, lv2::simbolos[lv2::nivelSalida], "Nivel de salida",
                         rango (Procesador::sueloMedidoresDb, 6, Procesador::sueloMedidoresDb, numero) + decibelios));
    puertos.add (puertoDeControl (
        salida, lv2::compensacion, lv2::simbolos[lv2::compensacion], utf8 ("Compensación"),
        rango (db (fervox::Compensacion::minima), db (fervox::Compensacion::maxima), 0, numero) + decibelios));
    const auto& parametros = proc.getParameters();
    for (int k = 0; k < parametros.size(); ++k)
        puertos.add (puertoDeParametro (*static_cast<juce::RangedAudioParameter*> (parametros[k]),
                                        (int) lv2::primerParametro + k));
    puertos.add (puertoDeControl ("lv2:InputPort , lv2:ControlPort",
                                  (int) lv2::puertoSinTiempoReal ((size_t) parametros.size()),
                                  lv2::simboloSinTiempoReal, "Sin tiempo real",
                                  rango (0, 1, 0, entero) + "\t\t\tlv2:designation lv2:freeWheeling ;\n"
                                                            "\t\t\tlv2:portProperty lv2:toggled , lv2:integer ;\n"));

    const juce::String web = "https://" FERVOX_WEB_HOST;
    return juce::String (prefijos) + "<" + uri +
           ">\n\ta lv2:Plugin , lv2:DistortionPlugin , doap:Project ;\n"
           "\tdoap:name \"Fervox 808\" ;\n"
           "\tdoap:shortdesc " +
           cadena (resumen) + " ;\n\trdfs:comment " + cadena (juce::String (resumen) + ". " + descripcion) +
           " ;\n"
           "\tdoap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
           "\tdoap:homepage <" +
           web +
           "> ;\n"
           "\tdoap:maintainer [\n\t\ta foaf:Organization ;\n\t\tfoaf:name \"" JucePlugin_Manufacturer "\" ;\n"
           "\t\tfoaf:homepage <" +
           web +
           "> ;\n\t\tfoaf:mbox <mailto:" FERVOX_CORREO "> ;\n\t] ;\n"
           "\tdoap:release [ doap:revision \"" FERVOX_VERSION "\" ] ;\n"
           "\tlv2:minorVersion " +
           juce::String (version.menor) + " ;\n\tlv2:microVersion " + juce::String (version.micro) +
           " ;\n"
           "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
           "\topts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n"
           "\tui:ui <" +
           uriVentana + "> ;\n\tlv2:port\n" + puertos.joinIntoString (" ,\n") + " .\n";
}

juce::String presetsTtl (Procesador& proc)
{
    juce::String t = prefijos;
    for (int k = 0; k < numPresets; ++k)
    {
        const auto& p = presets[k];
        // Every sound parameter at the preset's value; the machine's two, which
        // no preset sets, at their defaults.
        auto delPreset = fervox::presets::valoresDe (p);
        juce::StringArray valores;
        for (auto* param : proc.getParameters())
        {
            const auto& conId = *static_cast<juce::RangedAudioParameter*> (param);
            const auto id = conId.getParameterID().toStdString();
            const auto v = delPreset.find (id);
            valores.add ("[ lv2:symbol " + cadena (conId.getParameterID()) + " ; pset:value " +
                         numero (v != delPreset.end() ? v->second : valorPorDefecto (conId)) + " ]");
            if (v != delPreset.end())
                delPreset.erase (v);
        }
        if (!delPreset.empty())
        {
            std::cerr << "fervox-lv2-ttl: the preset " << p.ascii << " sets " << delPreset.begin()->first
                      << ", which is no parameter\n";
            std::exit (1);
        }
        t << "<" << uriPreset (p) << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n\trdfs:label "
          << cadena (utf8 (p.nombre)) << " ;\n\tlv2:port\n\t\t" << valores.joinIntoString (" ,\n\t\t") << " .\n\n";
    }
    return t;
}

juce::String ui (Procesador& proc)
{
    juce::StringArray avisos;
    for (auto* param : proc.getParameters())
        avisos.add ("[ ui:plugin <" + uri + "> ; lv2:symbol " +
                    cadena (static_cast<juce::RangedAudioParameter*> (param)->getParameterID()) +
                    " ; ui:protocol ui:floatProtocol ]");
    return juce::String (prefijos) + "<" + uriVentana +
           ">\n\ta ui:X11UI ;\n"
           "\tlv2:requiredFeature ui:parent , <http://lv2plug.in/ns/ext/instance-access> , ui:idleInterface ;\n"
           // Resizable, both ways: by a zoom chosen in it (told through the host's
           // ui:resize) and by the host (through the ui:resize it finds as extension data).
           "\tlv2:optionalFeature ui:resize , ui:touch , urid:map , opts:options ;\n"
           "\tlv2:extensionData ui:idleInterface , ui:resize ;\n"
           "\topts:supportedOption ui:scaleFactor ;\n"
           "\tui:portNotification\n\t\t" +
           avisos.joinIntoString (" ,\n\t\t") + " .\n";
}

juce::String manifiesto (const juce::String& binario)
{
    juce::String t = prefijos;
    t << "<" << uri << ">\n\ta lv2:Plugin ;\n\tlv2:binary " << archivo (binario)
      << " ;\n\trdfs:seeAlso <dsp.ttl> .\n\n";
    t << "<" << uriVentana << ">\n\ta ui:X11UI ;\n\tlv2:binary " << archivo (binario)
      << " ;\n\trdfs:seeAlso <ui.ttl> .\n\n";
    for (int k = 0; k < numPresets; ++k)
        t << "<" << uriPreset (presets[k]) << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n\trdfs:label "
          << cadena (utf8 (presets[k].nombre)) << " ;\n\trdfs:seeAlso <presets.ttl> .\n\n";
    return t;
}
} // namespace

// The exit code tells the build what happened: 0 when all the files are written, 1 when one cannot
// be, 2 for wrong arguments.
int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: fervox-lv2-ttl BUNDLE-FOLDER BINARY-NAME\n";
        return 2;
    }
    // Declared before the processor so that the framework is running when the processor is built
    // and still running when it is destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative folder is taken from the working directory; an absolute path is used as given.
    const juce::File carpeta (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // It is never prepared for playback: only its parameters are read.
    Procesador proc;
    // All four texts are built before the first file is touched.
    const std::pair<const char*, juce::String> archivos[] = {
        { "manifest.ttl", manifiesto (juce::String::fromUTF8 (argv[2])) },
        { "dsp.ttl", dsp (proc) },
        { "presets.ttl", presetsTtl (proc) },
        { "ui.ttl", ui (proc) },
    };
    // Written as UTF-8 without a byte order mark and with plain line feeds on any platform. The
    // first failure stops the loop, and the files already written stay.
    for (const auto& [nombre, texto] : archivos)
        if (!carpeta.getChildFile (nombre).replaceWithText (texto, false, false, "\n"))
        {
            std::cerr << "fervox-lv2-ttl: cannot write " << nombre << " in " << carpeta.getFullPathName() << "\n";
            return 1;
        }
    return 0;
}
