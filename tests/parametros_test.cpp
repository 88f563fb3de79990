/*
 * Checks what a host can observe of the processor: its parameters, the conversion between their
 * values and text, and its answers about buses, programs and MIDI. Text goes by two routes, the
 * shared textoParametro functions on plain values and the parameter objects on normalised ones
 * from 0 to 1, so a disagreement between the two shows. Most expected texts and values come from
 * the anfitrion tables, while the round-trip and hostile-text tests walk fervox::tablaParametros
 * and need no processor. Tests that use a processor build their own, so settings made in one do
 * not reach another.
 */
#include "Banco.h"
#include "hosts/Anfitrion.h"
#include "processor/TextoParametro.h"

#include <gtest/gtest.h>

namespace
{
namespace id = fervox::idParam;
namespace texto = fervox::textoParametro;

// What a host sees of the parameters, the one table the host tests read too.
using anfitrion::tabla;

// The ID must be one the processor has, since the pointer found is dereferenced at once. The
// reference is good only while p lives.
juce::RangedAudioParameter& parametroDe (Procesador& p, const char* ident)
{
    return *p.parametros.getParameter (ident);
}

TEST (Parametros, AreThoseOfTheTableInOrder)
{
    Procesador p;
    const auto& lista = p.getParameters();
    // A wrong count ends the test here, before rows and parameters are paired by index; the
    // pairing is what checks the order.
    ASSERT_EQ (lista.size(), anfitrion::numParametros);

    for (int i = 0; i < anfitrion::numParametros; ++i)
    {
        const auto& e = tabla[i];
        SCOPED_TRACE (e.id);
        // The list holds pointers to a base class without the ID or the range. The cast reaches
        // them, and a null result has to stop the test because the lines below dereference it.
        auto* conId = dynamic_cast<juce::RangedAudioParameter*> (lista[i]);
        ASSERT_NE (conId, nullptr);
        EXPECT_EQ (conId->getParameterID(), e.id);
        EXPECT_EQ (conId->getVersionHint(), 1);
        EXPECT_EQ (conId->getName (64), e.nombre);
        EXPECT_EQ (conId->getLabel(), e.etiqueta);
        EXPECT_TRUE (conId->isAutomatable());
        EXPECT_FALSE (conId->isMetaParameter());
        // Nothing has been set on this fresh instance, so the current text and value are the
        // defaults.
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
                // The divisor is one less than the number of choices, so there must be at least
                // two. Three choices, for example, sit at 0, 0.5 and 1.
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
    // The request is first out of step or out of range, then the value that should be held: 12.34
    // snaps to 12.3, and 45 stops at the maximum of 30. Among choices, 12 is as far from 8 as from
    // 16 and takes 8, while 17 is one away from 16.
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
        // The tolerance absorbs float rounding and stays far below the 0.1 by which neighbouring
        // values such as 12.3 and 12.4 differ.
        EXPECT_NEAR (banco::leer (p, c.id), c.guardado, 1e-4f) << c.id << " <- " << c.pedido;
    }
}

// The texts of anfitrion::textosVistos, from the shared functions and from the
// processor's parameters as a host asks them (normalised).
TEST (TextoParametro, WritesEachValueWithItsUnit)
{
    Procesador p;
    for (const auto& c : anfitrion::textosVistos)
    {
        SCOPED_TRACE (std::string (c.id) + " = " + std::to_string (c.valor));
        const auto esperado = juce::String::fromUTF8 (c.texto);
        EXPECT_EQ (texto::escribir (*fervox::buscarParametro (c.id), c.valor), esperado);
        auto& parametro = parametroDe (p, c.id);
        // A maximum length of 0 must not shorten the text: the whole of it is still expected.
        EXPECT_EQ (parametro.getText (parametro.convertTo0to1 (c.valor), 0), esperado);
    }
}

// The values of anfitrion::lecturasVistas, and nothing for the texts no
// parameter reads; a parameter sent one of those gives back the value it
// holds (each is set away from its default first).
TEST (TextoParametro, ReadsNumbersNamesAndUnitsAndNothingElse)
{
    // Left at its default, a parameter that fell back to the default on unreadable text would look
    // the same as one that kept its value.
    Procesador p;
    for (int i = 0; i < anfitrion::numParametros; ++i)
        banco::fijar (p, tabla[i].id, anfitrion::otrosValores[i]);

    // Tries one text by both routes. A NaN as the expected value marks a text that must not be
    // read; it needs isnan, as NaN never compares equal to itself.
    const auto comprobar = [&p] (const char* ident, const char* escrito, float esperado)
    {
        SCOPED_TRACE (std::string (ident) + " <- \"" + escrito + "\"");
        const auto leido = texto::leer (*fervox::buscarParametro (ident), std::string_view (escrito));
        auto& parametro = parametroDe (p, ident);
        const float normalizado = parametro.getValueForText (juce::String::fromUTF8 (escrito));
        if (std::isnan (esperado))
        {
            EXPECT_FALSE (leido.has_value()) << *leido;
            // getValueForText returns a bare float and cannot report failure, so an unread text
            // shows as the normalised value already held, compared exactly.
            EXPECT_EQ (normalizado, parametro.getValue());
            return;
        }
        ASSERT_TRUE (leido.has_value());
        EXPECT_NEAR (*leido, esperado, anfitrion::toleranciaLectura);
        EXPECT_NEAR (parametro.convertFrom0to1 (normalizado), esperado, anfitrion::toleranciaLectura);
    };
    for (const auto& c : anfitrion::lecturasVistas)
        comprobar (c.id, c.texto, c.valor);
    // The loop variable is the text to try; the qualified anfitrion::ilegible is the expected
    // value passed with it.
    for (const char* ilegible : anfitrion::textosIlegibles)
        for (const auto& e : tabla)
            comprobar (e.id, ilegible, anfitrion::ilegible);
}

// Every value a parameter holds reads back from its text as that very value.
TEST (TextoParametro, ReadsBackEveryValueItWrites)
{
    for (const auto& d : fervox::tablaParametros)
    {
        SCOPED_TRACE (d.id);
        std::vector<float> valores;
        for (int k = 0; k < d.numElecciones; ++k)
            valores.push_back (d.elecciones[k].valor);
        // Each value is computed from k, not by adding steps up, so rounding errors do not
        // accumulate. The extra half step keeps the maximum in when rounding lands just above it:
        // from 0 to 30 by 0.1, k = 300 is included and k = 301, about 30.1, exceeds 30.05 and ends
        // the loop.
        if (d.numElecciones == 0)
            for (int k = 0; d.minimo + (float) k * d.paso <= d.maximo + 0.5f * d.paso; ++k)
                valores.push_back (texto::ajustado (d, d.minimo + (float) k * d.paso));
        // Guards against a row that yields too few values for the loop below to prove anything.
        ASSERT_GE (valores.size(), 2u);
        for (float v : valores)
        {
            const auto escrito = texto::escribir (d, v);
            const auto leido = texto::leer (d, escrito);
            ASSERT_TRUE (leido.has_value()) << escrito;
            EXPECT_EQ (*leido, v) << escrito;
        }
    }
}

// Text no host should send: too long, with a NUL or another control
// character, not well-formed UTF-8, or a number no parameter holds. No row
// reads any of it.
TEST (TextoParametro, ReadsNothingFromHostileText)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs, which a plain literal converted to std::string would
    // be cut at. The C1 control is written as two adjacent literals because a hex escape takes in
    // every hex digit that follows, and would swallow the 12.
    const std::string hostiles[] = {
        std::string (100000, '9'),
        "1" + std::string (100000, '0'),
        "0." + std::string (100000, '0') + "1",
        std::string (65, '1'),
        std::string (100000, 'a'),
        "12\0"s,
        "\0"s,
        "12\0 dB"s,
        "On\0"s,
        "\0On"s,
        "12\x1b[2J",
        "1\r\n",
        "\xff",
        "\x80",
        "12 \xc3",          // cut short
        "\xc0\xb1",         // an overlong '1'
        "\xe0\x80\xb1",     // the same in three bytes
        "\xed\xa0\x80",     // a surrogate
        "\xf4\x90\x80\x80", // above U+10FFFF
        "C\xe1lido",        // Latin-1
        "55 % \xc2",
        "\xc2\x85"
        "12", // a C1 control
        "1e999",
        "nan",
        "-",
        "dB",
    };
    for (const auto& d : fervox::tablaParametros)
        for (const auto& h : hostiles)
        {
            const auto leido = texto::leer (d, std::string_view (h));
            // The message is evaluated only on failure, when the optional does hold a value to
            // print. The size stands in for the text, which may be huge or malformed.
            EXPECT_FALSE (leido.has_value()) << d.id << " <- " << h.size() << " bytes: " << *leido;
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
    // An index beyond the single program gives an empty name.
    EXPECT_EQ (p.getProgramName (7), "");
    // Selecting or renaming a program must have no effect: the checks below find the same index,
    // count and empty name as before.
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
        // This call compares the number of buses with the processor's own before asking
        // isBusesLayoutSupported, so these layouts carry exactly one bus on each side.
        EXPECT_EQ (p.checkBusesLayoutSupported (capa), c.aceptado) << c.nombre;
    }

    // A missing bus counts as disabled, whichever side it is on.
    juce::AudioProcessor::BusesLayout soloSalida, soloEntrada;
    soloSalida.outputBuses.add (Set::stereo());
    soloEntrada.inputBuses.add (Set::stereo());
    // Asked directly, because checkBusesLayoutSupported would turn these down on the bus count
    // alone and the processor's own rule would not be reached.
    EXPECT_FALSE (p.isBusesLayoutSupported (soloSalida)) << "missing input bus";
    EXPECT_FALSE (p.isBusesLayoutSupported (soloEntrada)) << "missing output bus";
}

TEST (Procesador, IgnoresMidiAndLeavesItInPlace)
{
    // Two instances prepared alike get the same audio, one with MIDI events and one without. Any
    // difference in output must then come from the MIDI, so the samples are compared exactly.
    Procesador conMidi, sinMidi;
    for (auto* p : { &conMidi, &sinMidi })
        banco::preparar (*p, 2, 48000.0, 256);

    juce::MidiBuffer midi, vacio;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 100);
    // processBlock takes the buffer by reference and could change it, so the comparison needs a
    // copy made beforehand.
    const juce::MidiBuffer copia = midi;

    const auto senal =
        banco::generar (2, 256, [] (int ch, int i) { return 0.3f * std::sin (0.05f * (float) (i + ch)); });
    // Processing is in place, so each instance needs a buffer of its own.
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

    // Equal counts are required first, since the loop advances the copy's iterator once per event
    // without checking for its end.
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
