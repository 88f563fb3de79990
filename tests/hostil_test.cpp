// Whatever a host sends, the processor must keep its output finite, within
// the ceiling when it is on, and free of allocations, and recover from garbage.

#include "Asignaciones.h"
#include "Banco.h"
#include "hosts/Anfitrion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace id = fervox::idParam;

enum class Senal
{
    silencio,
    ruido,        // full scale
    cuadrada24,   // +24 dBFS square wave
    denormales,   // values in the denormal range
    rafagasMalas, // a sine with bursts of NaN and infinity
};

struct Escenario
{
    const char* nombre;
    int canales;
    Senal senal;
    bool repreparar; // re-prepare at other rates and block sizes mid-stream
};

struct Preparacion
{
    double fs;
    int bloqueMaximo;
};
constexpr Preparacion preparaciones[] = { { 44100.0, 512 }, { 96000.0, 64 }, { 48000.0, 1024 } };

float muestra (Senal s, juce::Random& azar, long n, int ch)
{
    switch (s)
    {
        case Senal::silencio:
            return 0.0f;
        case Senal::ruido:
            return azar.nextFloat() * 2.0f - 1.0f;
        case Senal::cuadrada24:
            return ((n / 50) % 2 == 0 ? 1.0f : -1.0f) * 15.85f;
        case Senal::denormales:
            return (azar.nextBool() ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() *
                   (float) azar.nextInt (1000);
        case Senal::rafagasMalas:
            if ((n / 300) % 7 == 3)
            {
                const float malas[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity() };
                return malas[(size_t) azar.nextInt (3)];
            }
            return 0.7f * (float) std::sin (0.03 * (double) n + ch);
    }
    return 0.0f;
}

// Every parameter to one of its ends or anywhere between.
void moverParametros (Procesador& p, juce::Random& azar)
{
    for (auto* parametro : p.getParameters())
    {
        const int eleccion = azar.nextInt (3);
        parametro->setValueNotifyingHost (eleccion == 0 ? 0.0f : eleccion == 1 ? 1.0f : azar.nextFloat());
    }
}

TEST (Hostil, OutputStaysFiniteBoundedAndAllocationFreeWhateverComesIn)
{
    const Escenario escenarios[] = {
        { "silence, stereo", 2, Senal::silencio, false },
        { "full-scale noise, mono, re-prepared", 1, Senal::ruido, true },
        { "+24 dBFS square, stereo, re-prepared", 2, Senal::cuadrada24, true },
        { "denormals, stereo", 2, Senal::denormales, false },
        { "NaN and infinity bursts, stereo, re-prepared", 2, Senal::rafagasMalas, true },
        { "NaN and infinity bursts, mono", 1, Senal::rafagasMalas, false },
    };
    constexpr int bloques = 360;

    for (const auto& e : escenarios)
    {
        SCOPED_TRACE (e.nombre);
        juce::Random azar (1234);
        Procesador p;
        size_t preparacion = 0;
        banco::preparar (p, e.canales, preparaciones[0].fs, preparaciones[0].bloqueMaximo);
        juce::AudioBuffer<float> buffer (e.canales, 1024);
        juce::MidiBuffer midi;
        long n = 0;

        for (int b = 0; b < bloques; ++b)
        {
            if (e.repreparar && b > 0 && b % (bloques / 3) == 0)
            {
                preparacion = (preparacion + 1) % std::size (preparaciones);
                banco::preparar (p, e.canales, preparaciones[preparacion].fs, preparaciones[preparacion].bloqueMaximo);
            }
            const int muestras = azar.nextInt (preparaciones[preparacion].bloqueMaximo + 1);
            buffer.setSize (e.canales, muestras, false, false, true);
            for (int i = 0; i < muestras; ++i, ++n)
                for (int ch = 0; ch < e.canales; ++ch)
                    buffer.setSample (ch, i, muestra (e.senal, azar, n, ch));

            moverParametros (p, azar);
            const bool techo = banco::leer (p, id::techo) > 0.5f;
            ASSERT_EQ (asignaciones::contar ([&] { p.processBlock (buffer, midi); }), 0) << "block " << b;

            for (int ch = 0; ch < e.canales; ++ch)
                for (int i = 0; i < muestras; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (x)) << "block " << b << ", sample " << i;
                    if (techo)
                    {
                        ASSERT_LE (std::abs (x), 1.0f) << "block " << b << ", sample " << i;
                    }
                }
            ASSERT_TRUE (std::isfinite (p.nivelEntrada.load()) && std::isfinite (p.nivelSalida.load()) &&
                         std::isfinite (p.compensacionDb.load()));
        }
    }
}

TEST (Hostil, AfterABurstOfGarbageTheSoundComesBack)
{
    // A steady tone with compensation on, once clean and once with a burst of
    // NaN and infinity: shortly after the burst has passed through the latency
    // the two agree again, and the compensation was never pushed to a limit.
    constexpr double fs = 48000.0;
    constexpr int bloque = 256, total = 188 * bloque, desde = 24000, hasta = 24100;
    auto limpia = banco::generar (2, total,
                                  [] (int ch, int i)
                                  { return 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 220.0 * i / fs + ch); });
    auto sucia = limpia;
    for (int i = desde; i < hasta; ++i)
        sucia[(size_t) (i % 2)][(size_t) i] = i % 3 == 0
                                                  ? std::numeric_limits<float>::quiet_NaN()
                                                  : std::numeric_limits<float>::infinity() * (i % 2 ? 1.0f : -1.0f);

    Procesador a, b;
    for (auto* p : { &a, &b })
        banco::preparar (*p, 2, fs, bloque);

    juce::AudioBuffer<float> buffer (2, bloque);
    juce::MidiBuffer midi;
    const float limiteBajo = 20.0f * std::log10 (0.05f) + 0.5f, limiteAlto = 20.0f * std::log10 (4.0f) - 0.5f;
    for (int inicio = 0; inicio < total; inicio += bloque)
    {
        std::vector<float> salidas[2];
        int k = 0;
        for (auto [p, senal] : { std::pair { &a, &limpia }, std::pair { &b, &sucia } })
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, (*senal)[(size_t) ch].data() + inicio, bloque);
            p->processBlock (buffer, midi);
            salidas[k++].assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + bloque);
        }
        const float compensacion = b.compensacionDb.load();
        ASSERT_TRUE (compensacion > limiteBajo && compensacion < limiteAlto) << compensacion;
        EXPECT_NEAR (compensacion, a.compensacionDb.load(), 1.0f) << "block at " << inicio;

        for (int i = 0; i < bloque; ++i)
        {
            ASSERT_TRUE (std::isfinite (salidas[1][(size_t) i]));
            if (inicio + i > hasta + banco::latencia + 512)
            {
                ASSERT_NEAR (salidas[1][(size_t) i], salidas[0][(size_t) i], 0.05f) << inicio + i;
            }
        }
    }
}
TEST (Hostil, BlocksWithOtherChannelCountsSoundAsSilenceOnTheMissingChannels)
{
    // A host that breaks the layout rule: the block's channels are processed
    // and the prepared channels it lacks move on as silence, so the output
    // equals that of a twin fed the same channels and silence for the rest.
    // Channels beyond the prepared ones come out silent; peaks count only the
    // block's own channels. Block lengths include 0 and more than prepared.
    struct Caso
    {
        const char* nombre;
        int preparados;
        std::vector<int> canalesPorBloque;
    };
    const Caso casos[] = {
        { "no channels into stereo", 2, { 0 } },
        { "mono into stereo", 2, { 1 } },
        { "stereo into mono", 1, { 2 } },
        { "stereo, mono and none in turn into stereo", 2, { 2, 1, 0, 2, 0, 1 } },
    };
    const int longitudes[] = { 0, 1, 64, 512, 700, 37, 0, 1500, 256 };
    constexpr int bloqueMaximo = 512;

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p, gemelo;
        for (auto* proc : { &p, &gemelo })
        {
            banco::preparar (*proc, c.preparados, 48000.0, bloqueMaximo);
            banco::fijar (*proc, id::mezcla, 70.0f);
            banco::fijar (*proc, id::salida, -3.0f);
        }
        juce::Random azar (99);
        juce::MidiBuffer midi;
        for (int b = 0; b < 60; ++b)
        {
            const int canales = c.canalesPorBloque[(size_t) b % c.canalesPorBloque.size()];
            const int n = longitudes[(size_t) b % std::size (longitudes)];
            if (b == 20) // a ramp that runs through blocks without channels
                for (auto* proc : { &p, &gemelo })
                    banco::fijar (*proc, id::drive, 24.0f);

            juce::AudioBuffer<float> bloque (canales, n), referencia (c.preparados, n);
            referencia.clear();
            for (int ch = 0; ch < canales; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    bloque.setSample (ch, i, azar.nextFloat() - 0.5f);
                    if (ch < c.preparados)
                        referencia.setSample (ch, i, bloque.getSample (ch, i));
                }
            const float picoAntes = p.nivelEntrada.load();

            ASSERT_EQ (asignaciones::contar ([&] { p.processBlock (bloque, midi); }), 0) << "block " << b;
            gemelo.processBlock (referencia, midi);

            for (int ch = 0; ch < canales; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bloque.getSample (ch, i), ch < c.preparados ? referencia.getSample (ch, i) : 0.0f)
                        << "block " << b << ", channel " << ch << ", sample " << i;
            if (canales == 0 || n == 0)
            {
                EXPECT_LE (p.nivelEntrada.load(), picoAntes) << "block " << b;
            }
        }
    }
}

TEST (Hostil, AHostileParameterValueSoundsAsTheValueItStandsFor)
{
    // The processor itself as the host tests drive the built plug-ins.
    struct Instancia
    {
        Procesador p;
        void fijar (int indice, float normalizado)
        {
            p.parametros.getParameter (anfitrion::tabla[indice].id)->setValueNotifyingHost (normalizado);
        }
        void procesar (std::vector<std::vector<float>>& bloque) { bloque = banco::procesar (p, bloque, 256); }
        juce::MemoryBlock estado()
        {
            juce::MemoryBlock b;
            p.getStateInformation (b);
            return b;
        }
    };
    anfitrion::sonidoComoElGemelo (
        []
        {
            auto i = std::make_unique<Instancia>();
            banco::preparar (i->p, 2, 48000.0, 256);
            return i;
        });
}

TEST (Hostil, AHostileParameterValueIsReadBackAndSavedAsTheValueItStandsFor)
{
    // What a host reads back, the text it shows and the block it saves agree
    // with the sound: as for a twin that was sent the equivalent value, or
    // nothing for NaN. The saved block then reopens as that twin.
    constexpr float antes = 0.3f; // normalised, away from every default
    for (const auto& t : anfitrion::tabla)
        for (const auto& malo : anfitrion::valoresHostiles)
        {
            if (!anfitrion::seAplica (malo, t))
                continue;
            SCOPED_TRACE (std::string (t.id) + " = " + malo.nombre);
            Procesador a, b;
            auto& enviado = *a.parametros.getParameter (t.id);
            auto& gemelo = *b.parametros.getParameter (t.id);
            for (auto* p : { &enviado, &gemelo })
                p->setValueNotifyingHost (antes);
            enviado.setValueNotifyingHost (malo.enviado);
            if (!std::isnan (malo.equivalente))
                gemelo.setValueNotifyingHost (malo.equivalente);

            EXPECT_EQ (enviado.getValue(), gemelo.getValue());
            EXPECT_EQ (enviado.getCurrentValueAsText(), gemelo.getCurrentValueAsText());
            EXPECT_EQ (a.parametros.getRawParameterValue (t.id)->load(),
                       b.parametros.getRawParameterValue (t.id)->load());
            juce::MemoryBlock guardado, delGemelo;
            a.getStateInformation (guardado);
            b.getStateInformation (delGemelo);
            EXPECT_TRUE (guardado == delGemelo);

            Procesador reabierto;
            reabierto.setStateInformation (guardado.getData(), (int) guardado.getSize());
            EXPECT_EQ (reabierto.parametros.getRawParameterValue (t.id)->load(),
                       b.parametros.getRawParameterValue (t.id)->load());
        }
}
} // namespace
