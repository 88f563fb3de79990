// Fuzzes state restore: whatever bytes a damaged or foreign project hands to
// setStateInformation, the processor must not crash, hang or leak, every
// parameter must stay within its range and on its interval, and saving again
// must give a block that restores to the same values. A and B alike: the
// setting not in use and what each one's preset set stay within range, their
// preset names are names a file could have, and both come back from the
// block saved again.

#include "processor/BibliotecaPresets.h"
#include "processor/Procesador.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// Each input is checked in two passes: the restored values are tested against their ranges, then
// the saved state goes into a second processor whose values must match within a tolerance. Both
// processors belong to one environment built at the first input and reused afterwards, so whatever
// a restore leaves untouched carries over to the next input. A broken check prints the parameter
// and aborts, which the fuzzer records as a crash.
struct Entorno
{
    juce::ScopedJuceInitialiser_GUI juce;
    Procesador restaurado, copia;
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

float valorDe (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

bool enRangoYEnPaso (const juce::RangedAudioParameter& p)
{
    const auto& rango = p.getNormalisableRange();
    const float v = valorDe (p);
    // Negated so that NaN, which fails both comparisons, is refused as well.
    if (!(v >= rango.start && v <= rango.end))
        return false;
    if (rango.interval <= 0.0f)
        return true;
    const float pasos = (v - rango.start) / rango.interval;
    // Float division rarely lands on a whole number exactly, hence the tolerance: from 0 in steps
    // of 0.5, a value of 2.5 gives 5 and passes, while 2.6 gives 5.2 and fails.
    return std::abs (pasos - std::round (pasos)) < 1e-3f;
}

void exigir (bool condicion, const juce::RangedAudioParameter& p, const char* que)
{
    if (condicion)
        return;
    std::fprintf (stderr, "%s: %s = %.9g\n", que, p.getParameterID().toRawUTF8(), (double) valorDe (p));
    std::abort();
}

void exigir (bool condicion, const char* que, const juce::String& detalle = {})
{
    if (condicion)
        return;
    std::fprintf (stderr, "%s %s\n", que, detalle.toRawUTF8());
    std::abort();
}

// A list of A/B's values: every sound parameter, each within its range.
void exigirValores (const fervox::presets::Valores& valores, const char* que)
{
    int cuantos = 0;
    for (const auto& fila : fervox::tablaParametros)
        if (fervox::presets::esDeSonido (fila))
        {
            const auto it = valores.find (fila.id);
            exigir (it != valores.end() && it->second >= fila.minimo && it->second <= fila.maximo, que, fila.id);
            ++cuantos;
        }
    exigir ((int) valores.size() == cuantos, que, "holds another ID");
}

void exigirOrigen (const fervox::Comparacion::Origen& o)
{
    exigir (!fervox::presets::revisarNombre (o.nombre, true) && !fervox::presets::revisarNombre (o.grupo, true),
            "a preset's name no file could have:", o.nombre + " / " + o.grupo);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano)
{
    auto& e = entorno();
    e.restaurado.setStateInformation (datos, (int) std::min<std::size_t> (tamano, 1 << 20));

    const auto& parametros = e.restaurado.getParameters();
    for (auto* p : parametros)
        exigir (enRangoYEnPaso (*static_cast<juce::RangedAudioParameter*> (p)),
                *static_cast<juce::RangedAudioParameter*> (p), "outside its range or off its interval");

    juce::MemoryBlock guardado;
    e.restaurado.getStateInformation (guardado);
    if (std::getenv ("FERVOX_FUZZ_VER") != nullptr)
        std::fprintf (stderr, "%.*s\n", (int) guardado.getSize() - 8,
                      static_cast<const char*> (guardado.getData()) + 8);
    e.copia.setStateInformation (guardado.getData(), (int) guardado.getSize());
    for (int i = 0; i < parametros.size(); ++i)
    {
        const auto& original = *static_cast<juce::RangedAudioParameter*> (parametros[i]);
        const auto& copiado = *static_cast<juce::RangedAudioParameter*> (e.copia.getParameters()[i]);
        exigir (std::abs (valorDe (original) - valorDe (copiado)) <=
                    1e-5f * original.getNormalisableRange().getRange().getLength(),
                original, "restored differently after saving");
    }

    const auto ab = e.restaurado.comparacion.foto(), abCopiado = e.copia.comparacion.foto();
    exigirValores (ab.otros, "the setting not in use:");
    exigirValores (ab.referenciaActiva, "what the preset in use set:");
    exigirValores (ab.referenciaOtra, "what the other preset set:");
    exigirOrigen (ab.origenActivo);
    exigirOrigen (ab.origenOtro);
    exigir (ab.activa == abCopiado.activa && ab.otros == abCopiado.otros &&
                ab.referenciaActiva == abCopiado.referenciaActiva && ab.referenciaOtra == abCopiado.referenciaOtra &&
                ab.origenActivo == abCopiado.origenActivo && ab.origenOtro == abCopiado.origenOtro &&
                e.restaurado.comparacion.modificado() == e.copia.comparacion.modificado(),
            "A and B restored differently after saving");
    return 0;
}
