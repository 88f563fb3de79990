// The plug-in's LV2 entry points: plain control ports read at every run()
// into the processor's own parameters, stereo audio, host bypass, latency and
// the meters as output ports. No state of its own: the host keeps the ports.

#include "InstanciaLv2.h"
#include "Prestaciones.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace fervox::lv2
{
namespace
{
// The block the processor is prepared for when the host tells none; longer
// blocks are served in slices of the prepared size, so any length works.
constexpr int bloquePorOmision = 4096;
constexpr int bloqueMayor = 16384;

// The host's longest block, if its options tell it.
int bloqueDelAnfitrion (const LV2_Feature* const* prestaciones)
{
    for (const char* clave : { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
        if (const auto v = opcion<std::int32_t> (prestaciones, clave, LV2_ATOM__Int); v.has_value() && *v > 0)
            return std::min (*v, bloqueMayor);
    return bloquePorOmision;
}

bool mismoValor (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0; // NaN included
}
} // namespace

InstanciaLv2::InstanciaLv2 (double f, const LV2_Feature* const* prestaciones)
    : frecuencia (f)
    , bloqueMaximo (bloqueDelAnfitrion (prestaciones))
{
    atomosDelGestor.soltar(); // the window system has its own connection now
    for (auto* p : proc.getParameters())
        parametros.push_back (static_cast<juce::RangedAudioParameter*> (p));
    puertos.assign (puertoSinTiempoReal (parametros.size()) + 1, nullptr);
    ultimos.assign (parametros.size(), 0.0f);
    proc.setRateAndBufferSizeDetails (frecuencia, bloqueMaximo);
    proc.prepareToPlay (frecuencia, bloqueMaximo);
}

void InstanciaLv2::conectar (std::uint32_t puerto, void* datos) noexcept
{
    if (puerto >= puertos.size())
        return;
    puertos[puerto] = static_cast<float*> (datos);
    // Some hosts read the latency before the first run(): it is known from the start.
    if (puerto == latencia && datos != nullptr)
        *puertos[puerto] = (float) proc.getLatencySamples();
}

void InstanciaLv2::activar()
{
    proc.prepareToPlay (frecuencia, bloqueMaximo);
    primeraLectura = true;
}

void InstanciaLv2::desactivar()
{
    proc.releaseResources();
}

void InstanciaLv2::leerControles() noexcept
{
    // A non-finite value goes to the parameter like any other: it keeps its
    // last finite value, as it does for every host.
    for (size_t i = 0; i < parametros.size(); ++i)
    {
        const float* puerto = puertos[primerParametro + i];
        if (puerto == nullptr || (!primeraLectura && mismoValor (*puerto, ultimos[i])))
            continue;
        ultimos[i] = *puerto;
        parametros[i]->setValueNotifyingHost (parametros[i]->convertTo0to1 (ultimos[i]));
    }
    primeraLectura = false;
}

void InstanciaLv2::ejecutar (std::uint32_t n) noexcept
{
    float* entradas[] = { puertos[entradaIzquierda], puertos[entradaDerecha] };
    float* salidas[] = { puertos[salidaIzquierda], puertos[salidaDerecha] };
    if (std::find (std::begin (entradas), std::end (entradas), nullptr) != std::end (entradas) ||
        std::find (std::begin (salidas), std::end (salidas), nullptr) != std::end (salidas))
        return;

    leerControles();
    for (int ch = 0; ch < 2; ++ch)
        if (salidas[ch] != entradas[ch])
            std::memcpy (salidas[ch], entradas[ch], n * sizeof (float));

    const float* sinTiempoReal = puertos[puertoSinTiempoReal (parametros.size())];
    proc.setNonRealtime (sinTiempoReal != nullptr && *sinTiempoReal > 0.5f);
    juce::AudioBuffer<float> audio (salidas, 2, (int) n);
    const float* enMarcha = puertos[activo];
    if (enMarcha != nullptr && *enMarcha < 0.5f)
        proc.processBlockBypassed (audio, midi);
    else
        proc.processBlock (audio, midi);
    escribirSalidas();
}

void InstanciaLv2::escribirSalidas() noexcept
{
    const auto escribir = [this] (Puerto p, float valor)
    {
        if (puertos[p] != nullptr)
            *puertos[p] = valor;
    };
    escribir (latencia, (float) proc.getLatencySamples());
    escribir (nivelEntrada, juce::Decibels::gainToDecibels (proc.nivelEntrada.load(), Procesador::sueloMedidoresDb));
    escribir (nivelSalida, juce::Decibels::gainToDecibels (proc.nivelSalida.load(), Procesador::sueloMedidoresDb));
    escribir (compensacion, proc.compensacionDb.load());
}

namespace
{
InstanciaLv2& de (LV2_Handle h)
{
    return *static_cast<InstanciaLv2*> (h);
}

const LV2_Descriptor descriptor {
    JucePlugin_LV2URI,
    [] (const LV2_Descriptor*, double frecuencia, const char*, const LV2_Feature* const* prestaciones) -> LV2_Handle
    { return new (std::nothrow) InstanciaLv2 (frecuencia, prestaciones); },
    [] (LV2_Handle h, std::uint32_t puerto, void* datos) { de (h).conectar (puerto, datos); },
    [] (LV2_Handle h) { de (h).activar(); },
    [] (LV2_Handle h, std::uint32_t muestras) { de (h).ejecutar (muestras); },
    [] (LV2_Handle h) { de (h).desactivar(); },
    [] (LV2_Handle h) { delete &de (h); },
    [] (const char*) -> const void* { return nullptr; },
};
} // namespace
} // namespace fervox::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (std::uint32_t indice)
{
    return indice == 0 ? &fervox::lv2::descriptor : nullptr;
}
