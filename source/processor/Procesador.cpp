#include "Procesador.h"

#include "LectorEstado.h"
#include "Parametros.h"
#include "ParametrosFinitos.h"
#include "editor/Editor.h"

namespace
{
constexpr int versionParametros = 1;

juce::AudioProcessorValueTreeState::ParameterLayout crearParametros()
{
    using Rango = juce::NormalisableRange<float>;
    using Atributos = juce::AudioParameterFloatAttributes;

    auto flotante = [] (const char* id, const char* nombre, Rango rango, float defecto, const char* etiqueta)
    {
        return std::make_unique<fervox::ParametroReal> (juce::ParameterID { id, versionParametros }, nombre, rango,
                                                        defecto, Atributos().withLabel (etiqueta));
    };
    auto booleano = [] (const char* id, const char* nombre, bool defecto) {
        return std::make_unique<fervox::InterruptorFinito> (juce::ParameterID { id, versionParametros }, nombre,
                                                            defecto);
    };

    namespace id = fervox::idParam;
    juce::AudioProcessorValueTreeState::ParameterLayout capa;
    capa.add (flotante (id::drive, "Drive", Rango (0.0f, 30.0f, 0.1f), 12.0f, "dB"),
              flotante (id::caracter, "Caracter", Rango (0.0f, 100.0f, 1.0f), 55.0f, "%"),
              flotante (id::mezcla, "Mezcla", Rango (0.0f, 100.0f, 1.0f), 100.0f, "%"),
              flotante (id::salida, "Salida", Rango (-24.0f, 12.0f, 0.1f), 0.0f, "dB"),
              booleano (id::compensar, "Compensar volumen", true), booleano (id::techo, "Techo 0 dB", true));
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
    valorDrive = parametros.getRawParameterValue (id::drive);
    valorCaracter = parametros.getRawParameterValue (id::caracter);
    valorMezcla = parametros.getRawParameterValue (id::mezcla);
    valorSalida = parametros.getRawParameterValue (id::salida);
    valorCompensar = parametros.getRawParameterValue (id::compensar);
    valorTecho = parametros.getRawParameterValue (id::techo);
    ultimosAjustes = { valorDrive->load(),  valorCaracter->load(),         valorMezcla->load(),
                       valorSalida->load(), valorCompensar->load() > 0.5f, valorTecho->load() > 0.5f };
}

const juce::String Procesador::getName() const
{
    return "Fervox 808";
}

void Procesador::releaseResources() {}

bool Procesador::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // getMainOutputChannelSet / getMainInputChannelSet give the empty set for a missing bus.
    const auto salidaPrincipal = layouts.getMainOutputChannelSet();
    const bool salidaValida =
        salidaPrincipal == juce::AudioChannelSet::mono() || salidaPrincipal == juce::AudioChannelSet::stereo();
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
