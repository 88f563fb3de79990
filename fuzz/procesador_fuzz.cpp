// Fuzzes the whole processor as a hostile host would drive it: the fuzzer's
// bytes become a run of prepare calls (any rate from 22,050 to 192,000 Hz, any
// block size up to 4096), blocks of any channel count and length (more than
// announced included) and any samples, the host's bypass, the host going
// offline and back (which moves the oversampling factor when exportacion
// asks for another), and parameter values that include NaN, the infinities
// and values outside every range.
// After every block the output must be finite, within the ceiling while it is
// on, and processing must not have allocated.

#include "Asignaciones.h"
#include "conduccion/Conduccion.h"
#include "processor/Procesador.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

void fallar (const char* que, int canal, int muestra, float valor)
{
    std::fprintf (stderr, "%s: channel %d, sample %d, value %.9g\n", que, canal, muestra, (double) valor);
    std::abort();
}

float muestraHostil (FuzzedDataProvider& d)
{
    const float especiales[] = { 0.0f, nan, inf, -inf, std::numeric_limits<float>::denorm_min(), 1e30f, -1e30f, 1.0f };
    switch (d.ConsumeIntegralInRange (0, 3))
    {
        case 0:
            return especiales[d.ConsumeIntegralInRange<size_t> (0, std::size (especiales) - 1)];
        case 1:
            return d.ConsumeFloatingPoint<float>();
        default:
            return d.ConsumeFloatingPointInRange (-4.0f, 4.0f);
    }
}

// A normalised value as a host may send one: in range, outside it, or not a number.
float valorHostil (FuzzedDataProvider& d)
{
    const float especiales[] = { nan, inf, -inf, -1.0f, 2.0f, 1e9f, 0.0f, 1.0f };
    return d.ConsumeBool() ? especiales[d.ConsumeIntegralInRange<size_t> (0, std::size (especiales) - 1)]
                           : d.ConsumeProbability<float>();
}

struct Entorno
{
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano)
{
    // Set up once and never torn down: the engine exits from inside its own
    // loop, and the framework's shutdown would then run after statics it
    // relies on are gone.
    [[maybe_unused]] static const auto* entorno = new Entorno;
    FuzzedDataProvider d (datos, tamano);
    Procesador p;
    juce::MidiBuffer midi;
    auto* techo = p.parametros.getRawParameterValue ("techo");
    bool techoVisto = techo->load() > 0.5f; // the last finite value the audio path read
    int preparados = 0;

    for (int paso = 0; paso < 64 && d.remaining_bytes() > 0; ++paso)
    {
        switch (d.ConsumeIntegralInRange (0, 3))
        {
            case 0:
            {
                const double fs = d.ConsumeIntegralInRange (22050, 192000);
                preparados = d.ConsumeIntegralInRange (1, 4096);
                fervox::prepararComoAnfitrion (p, d.ConsumeBool() ? 2 : 1, fs, preparados);
                break;
            }
            case 1:
            {
                // Any parameter, or one past them: the host going offline or back.
                auto& parametros = p.getParameters();
                const int cual = d.ConsumeIntegralInRange (0, parametros.size());
                if (cual == parametros.size())
                    p.setNonRealtime (d.ConsumeBool());
                else
                    parametros[cual]->setValueNotifyingHost (valorHostil (d));
                break;
            }
            default:
            {
                const int canales = d.ConsumeIntegralInRange (0, 3);
                const int muestras = d.ConsumeIntegralInRange (0, 2 * std::max (preparados, 64));
                juce::AudioBuffer<float> buffer (canales, muestras);
                buffer.clear();
                // A few samples from the fuzzer, the rest a loud tone.
                for (int ch = 0; ch < canales; ++ch)
                    for (int i = 0; i < muestras; ++i)
                        buffer.setSample (ch, i, i < 16 ? muestraHostil (d) : 2.0f * std::sin (0.01f * (float) i));

                const bool anulado = d.ConsumeBool();
                if (const float t = techo->load(); std::isfinite (t))
                    techoVisto = t > 0.5f;
                const long asignadas = asignaciones::contar (
                    [&]
                    {
                        if (anulado)
                            p.processBlockBypassed (buffer, midi);
                        else
                            p.processBlock (buffer, midi);
                    });
                if (asignadas != 0)
                    fallar ("processing allocated", -1, -1, (float) asignadas);

                for (int ch = 0; ch < canales; ++ch)
                    for (int i = 0; i < muestras; ++i)
                    {
                        const float x = buffer.getSample (ch, i);
                        if (!std::isfinite (x))
                            fallar ("non-finite output", ch, i, x);
                        if (techoVisto && !anulado && std::abs (x) > 1.0f)
                            fallar ("output above the ceiling", ch, i, x);
                    }
                for (float v : { p.nivelEntrada.load(), p.nivelSalida.load(), p.compensacionDb.load() })
                    if (!std::isfinite (v))
                        fallar ("non-finite telemetry", -1, -1, v);
            }
        }
    }
    return 0;
}
