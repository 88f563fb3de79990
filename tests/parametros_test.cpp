#include "Banco.h"
#include "hosts/Anfitrion.h"

#include <gtest/gtest.h>

namespace
{
namespace id = fervox::idParam;

// What a host sees of the parameters, the one table the host tests read too.
using anfitrion::tabla;

TEST (Parametros, AreThoseOfTheTableInOrder)
{
    Procesador p;
    const auto& lista = p.getParameters();
    ASSERT_EQ (lista.size(), anfitrion::numParametros);

    for (int i = 0; i < anfitrion::numParametros; ++i)
    {
        const auto& e = tabla[i];
        SCOPED_TRACE (e.id);
        auto* conId = dynamic_cast<juce::RangedAudioParameter*> (lista[i]);
        ASSERT_NE (conId, nullptr);
        EXPECT_EQ (conId->getParameterID(), e.id);
        EXPECT_EQ (conId->getVersionHint(), 1);
        EXPECT_EQ (conId->getName (64), e.nombre);
        EXPECT_EQ (conId->getLabel(), e.etiqueta);
        EXPECT_TRUE (conId->isAutomatable());
        EXPECT_FALSE (conId->isMetaParameter());
        EXPECT_EQ (conId->getCurrentValueAsText(), e.textoDefecto);
        EXPECT_FLOAT_EQ (banco::leer (p, e.id), e.defecto);

        const auto& rango = conId->getNormalisableRange();
        EXPECT_FLOAT_EQ (rango.start, e.minimo);
        EXPECT_FLOAT_EQ (rango.end, e.maximo);
        EXPECT_FLOAT_EQ (rango.skew, 1.0f);
        EXPECT_FALSE (rango.symmetricSkew);
        if (e.interruptor)
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (conId), nullptr);
        else
            EXPECT_FLOAT_EQ (rango.interval, e.intervalo);
        // A parameter of choices: one step for each, spread evenly, each named.
        if (!e.elecciones.empty())
        {
            EXPECT_TRUE (conId->isDiscrete());
            EXPECT_EQ (conId->getNumSteps(), (int) e.elecciones.size());
            for (size_t k = 0; k < e.elecciones.size(); ++k)
            {
                const float v = (float) k / (float) (e.elecciones.size() - 1);
                EXPECT_FLOAT_EQ (conId->convertFrom0to1 (v), e.elecciones[k].first);
                EXPECT_FLOAT_EQ (conId->convertTo0to1 (e.elecciones[k].first), v);
                EXPECT_EQ (conId->getText (v, 64), juce::String::fromUTF8 (e.elecciones[k].second.c_str()));
                EXPECT_FLOAT_EQ (conId->getValueForText (conId->getText (v, 64)), v);
            }
        }
    }
}

TEST (Parametros, AreLimitedAndSnappedToTheirInterval)
{
    struct Caso
    {
        const char* id;
        float pedido, guardado;
    };
    const Caso casos[] = {
        { id::drive, 12.34f, 12.3f },
        { id::caracter, 42.6f, 43.0f },
        { id::drive, 45.0f, 30.0f },
        { id::salida, -30.0f, -24.0f },
        { id::salida, 3.26f, 3.3f },
        { id::mezcla, -5.0f, 0.0f },
        // A parameter of choices takes the nearest, the lower one on a tie.
        { id::calidad, 12.0f, 8.0f },
        { id::calidad, 17.0f, 16.0f },
        { id::calidad, 100.0f, 32.0f },
        { id::exportacion, 3.0f, 0.0f },
        { id::exportacion, 5.0f, 8.0f },
        { id::exportacion, -1.0f, 0.0f },
    };
    Procesador p;
    for (const auto& c : casos)
    {
        banco::fijar (p, c.id, c.pedido);
        EXPECT_NEAR (banco::leer (p, c.id), c.guardado, 1e-4f) << c.id << " <- " << c.pedido;
    }
}

TEST (Procesador, ShellAnswersAsTheHostExpects)
{
    Procesador p;
    EXPECT_EQ (p.getName(), "Fervox 808");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    EXPECT_EQ (p.getBusCount (true), 1);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Entrada");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Salida");
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (7), "");
    p.setCurrentProgram (3);
    p.changeProgramName (0, "nuevo");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "");
}

TEST (Procesador, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Caso
    {
        const char* nombre;
        Set entrada, salida;
        bool aceptado;
    };
    const Caso casos[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "stereo to disabled", Set::stereo(), Set::disabled(), false },
        { "disabled to stereo", Set::disabled(), Set::stereo(), false },
    };
    Procesador p;
    for (const auto& c : casos)
    {
        juce::AudioProcessor::BusesLayout capa;
        capa.inputBuses.add (c.entrada);
        capa.outputBuses.add (c.salida);
        EXPECT_EQ (p.checkBusesLayoutSupported (capa), c.aceptado) << c.nombre;
    }

    // A missing bus counts as disabled, whichever side it is on.
    juce::AudioProcessor::BusesLayout soloSalida, soloEntrada;
    soloSalida.outputBuses.add (Set::stereo());
    soloEntrada.inputBuses.add (Set::stereo());
    EXPECT_FALSE (p.isBusesLayoutSupported (soloSalida)) << "missing input bus";
    EXPECT_FALSE (p.isBusesLayoutSupported (soloEntrada)) << "missing output bus";
}

TEST (Procesador, IgnoresMidiAndLeavesItInPlace)
{
    Procesador conMidi, sinMidi;
    for (auto* p : { &conMidi, &sinMidi })
        banco::preparar (*p, 2, 48000.0, 256);

    juce::MidiBuffer midi, vacio;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 100);
    const juce::MidiBuffer copia = midi;

    const auto senal =
        banco::generar (2, 256, [] (int ch, int i) { return 0.3f * std::sin (0.05f * (float) (i + ch)); });
    juce::AudioBuffer<float> a (2, 256), b (2, 256);
    for (int ch = 0; ch < 2; ++ch)
    {
        a.copyFrom (ch, 0, senal[(size_t) ch].data(), 256);
        b.copyFrom (ch, 0, senal[(size_t) ch].data(), 256);
    }
    conMidi.processBlock (a, midi);
    sinMidi.processBlock (b, vacio);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i));

    ASSERT_EQ (midi.getNumEvents(), copia.getNumEvents());
    auto it = copia.begin();
    for (const auto evento : midi)
    {
        const auto original = *it++;
        EXPECT_EQ (evento.samplePosition, original.samplePosition);
        EXPECT_EQ (evento.getMessage().getDescription(), original.getMessage().getDescription());
    }
}
} // namespace
