/*
 * Turns the parameter table into the host's parameters and gives the wrapper its entry points:
 * creation, bus layouts, programs and the editor. Construction runs in one direction: each table
 * row becomes a parameter object, the state tree takes them all, and the constructor then looks up
 * each value by ID and keeps a pointer to it. Those pointers read the live values without another
 * lookup, and stay good only as long as the state tree does.
 */
#include "Procesador.h"

#include "LectorEstado.h"
#include "Parametros.h"
#include "ParametrosFinitos.h"
#include "editor/Editor.h"

namespace
{
constexpr int versionParametros = 1;

std::unique_ptr<juce::RangedAudioParameter> crearParametro (const fervox::DescripcionParametro& d)
{
    const juce::ParameterID id { d.id, versionParametros };
    if (d.unidad == fervox::Unidad::interruptor)
        return std::make_unique<fervox::InterruptorFinito> (id, d);
    if (d.unidad == fervox::Unidad::eleccion)
        return std::make_unique<fervox::EleccionFinita> (id, d);
    // Decibels and percentages end here, as would any unit added to the enum without a branch
    // above.
    return std::make_unique<fervox::ParametroReal> (id, d);
}

juce::AudioProcessorValueTreeState::ParameterLayout crearParametros()
{
    juce::AudioProcessorValueTreeState::ParameterLayout capa;
    for (const auto& d : fervox::tablaParametros)
        capa.add (crearParametro (d));
    return capa;
}
} // namespace

Procesador::Procesador (const fervox::nucleos::Funciones& conjunto)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Entrada", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Salida", juce::AudioChannelSet::stereo(), true))
    , parametros (*this, nullptr, fervox::estado::raiz, crearParametros())
    , nucleos (conjunto)
{
    namespace id = fervox::idParam;
    // These point at values in the parameter's own units, not 0 to 1. An ID absent from the layout
    // would give null, which the loads below would dereference.
    valorDrive = parametros.getRawParameterValue (id::drive);
    valorCaracter = parametros.getRawParameterValue (id::caracter);
    valorMezcla = parametros.getRawParameterValue (id::mezcla);
    valorSalida = parametros.getRawParameterValue (id::salida);
    valorCompensar = parametros.getRawParameterValue (id::compensar);
    valorTecho = parametros.getRawParameterValue (id::techo);
    valorCalidad = parametros.getRawParameterValue (id::calidad);
    valorExportacion = parametros.getRawParameterValue (id::exportacion);
    // Filled by position, so the order must match the struct's fields. With the table's defaults
    // this is 12, 55, 100, 0, true, true, 4, 0.
    ultimosAjustes = { valorDrive->load(),   valorCaracter->load(),         valorMezcla->load(),
                       valorSalida->load(),  valorCompensar->load() > 0.5f, valorTecho->load() > 0.5f,
                       valorCalidad->load(), valorExportacion->load() };
}

const juce::String Procesador::getName() const
{
    return JucePlugin_Name; // the build's product name
}

void Procesador::releaseResources() {}

bool Procesador::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // getMainOutputChannelSet / getMainInputChannelSet give the empty set for a missing bus.
    const auto salidaPrincipal = layouts.getMainOutputChannelSet();
    const bool salidaValida =
        salidaPrincipal == juce::AudioChannelSet::mono() || salidaPrincipal == juce::AudioChannelSet::stereo();
    // Mono to mono and stereo to stereo pass; mono to stereo does not, nor does a missing input,
    // whose empty set equals neither valid output.
    return salidaValida && layouts.getMainInputChannelSet() == salidaPrincipal;
}

double Procesador::getTailLengthSeconds() const
{
    return 0.0;
}
bool Procesador::acceptsMidi() const
{
    return false;
}
bool Procesador::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* Procesador::createEditor()
{
    return new Editor (*this);
}

bool Procesador::hasEditor() const
{
    return true;
}

int Procesador::getNumPrograms()
{
    // One rather than none, because some hosts cope badly with zero programs.
    return 1;
}
int Procesador::getCurrentProgram()
{
    return 0;
}
void Procesador::setCurrentProgram (int) {}
const juce::String Procesador::getProgramName (int)
{
    return {};
}
void Procesador::changeProgramName (int, const juce::String&) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Procesador();
}
