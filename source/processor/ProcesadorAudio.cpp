#include "Procesador.h"

#include "EntradasCurva.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double duracionRampa = 0.03; // every control, seconds
// The held peaks fall by 0.85 every 512 samples at 48 kHz (every 10.7 ms),
// whatever the rate and the host's block size.
constexpr double caidaPico = 0.85, segundosCaida = 512.0 / 48000.0;
constexpr float sueloDb = -100.0f;

// The rate every coefficient is made for. A host may announce any number;
// none may make a coefficient infinite or NaN (a rate of 0 would make the
// peaks' decay per sample infinite, and NaN every level for good), so a rate
// that is no positive number is taken as 48 kHz and the rest are held within
// 1 Hz ... 10 MHz.
double frecuenciaUtil (double pedida)
{
    if (!(pedida > 0.0) || !std::isfinite (pedida))
        return 48000.0;
    return std::clamp (pedida, 1.0, 1.0e7);
}
} // namespace

void Procesador::prepareToPlay (double pedida, int samplesPerBlock)
{
    const double sampleRate = frecuenciaUtil (pedida);
    const int canales = std::max (1, getTotalNumOutputChannels());
    const int muestras = std::max (1, samplesPerBlock);

    camino.preparar (sampleRate, canales, muestras, duracionRampa, factorPedido (leerAjustes()), nucleos);
    factorOido.store (camino.factorActual());
    setLatencySamples (fervox::Sobremuestreador::latencia);
    punteros.assign ((size_t) canales, nullptr);
    relleno.setSize (canales, muestras);

    etapaFinal.preparar (sampleRate, canales, muestras, duracionRampa);
    compensacion.preparar (sampleRate, muestras);
    techo.preparar (sampleRate, canales, muestras);
    excesos.assign ((size_t) canales, std::vector<float> ((size_t) muestras, 0.0f));
    punterosExceso.clear();
    for (auto& e : excesos)
        punterosExceso.push_back (e.data());
    picosTecho.assign ((size_t) canales, 0.0f);
    caidaPorMuestra = (float) (std::log (caidaPico) / (segundosCaida * sampleRate));
    caidaHastaElFinal.resize ((size_t) muestras);
    for (int i = 0; i < muestras; ++i)
        caidaHastaElFinal[(size_t) i] = (float) std::exp ((double) caidaPorMuestra * (muestras - 1 - i));

    seco.preparar (canales, muestras, getLatencySamples());
    muestrasPreparadas = muestras;
}

Procesador::Ajustes Procesador::leerAjustes() noexcept
{
    // A non-finite value never reaches the audio path: the ramps, the delay
    // lines and the DC blocker would keep it for good.
    const auto finito = [] (const std::atomic<float>* valor, float ultimo)
    {
        const float v = valor->load();
        return std::isfinite (v) ? v : ultimo;
    };
    auto& a = ultimosAjustes;
    a.drive = finito (valorDrive, a.drive);
    a.caracter = finito (valorCaracter, a.caracter);
    a.mezcla = finito (valorMezcla, a.mezcla);
    a.salida = finito (valorSalida, a.salida);
    a.compensar = finito (valorCompensar, a.compensar ? 1.0f : 0.0f) > 0.5f;
    a.techo = finito (valorTecho, a.techo ? 1.0f : 0.0f) > 0.5f;
    a.calidad = finito (valorCalidad, a.calidad);
    a.exportacion = finito (valorExportacion, a.exportacion);
    return a;
}

int Procesador::factorPedido (const Ajustes& ajustes) const noexcept
{
    return (int) (isNonRealtime() && ajustes.exportacion > 0.0f ? ajustes.exportacion : ajustes.calidad);
}

int Procesador::canalesPresentes (juce::AudioBuffer<float>& buffer) const noexcept
{
    // The layout rule keeps the block's channels equal to the prepared ones; a
    // host that breaks it gets silence on the channels we have no state for.
    const int muestras = buffer.getNumSamples();
    const int entradas = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    const int presentes = std::min (entradas, seco.canales());
    for (int ch = presentes; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, muestras);
    return presentes;
}

void Procesador::apuntarCanales (juce::AudioBuffer<float>& buffer, int presentes, int inicio, int muestras) noexcept
{
    for (int ch = 0; ch < (int) punteros.size(); ++ch)
    {
        if (ch < presentes)
        {
            punteros[(size_t) ch] = buffer.getWritePointer (ch, inicio);
        }
        else
        {
            relleno.clear (ch, 0, muestras);
            punteros[(size_t) ch] = relleno.getWritePointer (ch);
        }
    }
}

template <typename Paso>
Procesador::Picos Procesador::recorrerTramos (juce::AudioBuffer<float>& buffer, int presentes, Paso&& paso) noexcept
{
    // A host that sends more than it announced is served in prepared-size slices.
    const int muestras = buffer.getNumSamples();
    Picos picos { nivelEntrada.load(), nivelSalida.load() };
    for (int inicio = 0; camino.preparado() && inicio < muestras; inicio += muestrasPreparadas)
    {
        const int tramo = std::min (muestrasPreparadas, muestras - inicio);
        apuntarCanales (buffer, presentes, inicio, tramo);
        decaerPicos (tramo, picos);
        paso (tramo, picos);
    }
    return picos;
}

void Procesador::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals sinDenormales;

    const int presentes = canalesPresentes (buffer);
    if (!camino.preparado())
        return;

    const auto ajustes = leerAjustes();
    const auto curva = fervox::entradasCurva (ajustes.drive, ajustes.caracter);
    camino.fijarObjetivos (curva.ganancia, curva.c);
    camino.pedirFactor (factorPedido (ajustes));
    etapaFinal.fijarObjetivos (ajustes.mezcla / 100.0f, juce::Decibels::decibelsToGain (ajustes.salida));

    const auto picos = recorrerTramos (
        buffer, presentes, [&] (int muestras, Picos& p) { procesarTramo (presentes, muestras, ajustes, p); });
    publicarTelemetria (picos, ajustes.compensar);
    factorOido.store (camino.factorActual());
}

void Procesador::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A host that compensates our latency expects it while bypassed too: the
    // clean signal goes through the same dry delay line, so switching bypass
    // keeps the track in time with every other one.
    juce::ScopedNoDenormals sinDenormales;

    const int presentes = canalesPresentes (buffer);
    const auto picos =
        recorrerTramos (buffer, presentes, [&] (int muestras, Picos& p) { pasarTramo (presentes, muestras, p); });
    publicarPicos (picos);
}

template <typename Etapa>
void Procesador::porCanal (int presentes, float& pico, Etapa&& etapa) noexcept
{
    // Every prepared channel moves on alike; only the block's own channels
    // count towards the peaks.
    for (int ch = 0; ch < (int) punteros.size(); ++ch)
    {
        const float suyo = etapa (ch);
        if (ch < presentes)
            pico = std::max (pico, suyo);
    }
}

void Procesador::entrarSeco (int presentes, int muestras, Picos& picos) noexcept
{
    // The clean input, kept in the dry delay line.
    porCanal (presentes, picos.entrada,
              [&] (int ch)
              { return seco.entrar (nucleos, ch, punteros[(size_t) ch], muestras, caidaDelTramo (muestras)); });
}

void Procesador::procesarTramo (int presentes, int muestras, const Ajustes& ajustes, Picos& picos) noexcept
{
    entrarSeco (presentes, muestras, picos);

    // The compensation compares the first channel's level before and after
    // the curve (silence where the block brings no channel). The clean level
    // is taken from the dry line, delayed like the processed signal, so that
    // both levels see the same stretch of audio: otherwise every onset would
    // lift the target for the filters' latency, and every ending lower it.
    compensacion.medirEntrada (nucleos, seco.retrasada (0), muestras);

    camino.procesar (punteros.data(), muestras, ajustes.techo && etapaFinal.conSeco());

    compensacion.medirHumedo (nucleos, punteros[0], muestras);

    mezclarYTerminar (presentes, muestras, ajustes, picos);
}

void Procesador::mezclarYTerminar (int presentes, int muestras, const Ajustes& ajustes, Picos& picos) noexcept
{
    etapaFinal.llenarFilas (nucleos, compensacion, ajustes.compensar, muestras);

    // The ceiling's clip at the top rate, taken from the output below.
    bool conExceso = false;
    if (ajustes.techo)
    {
        const auto ganancias = etapaFinal.gananciasTecho (muestras);
        conExceso = camino.recortarAlto (ganancias.humedo, ganancias.seco, punterosExceso.data(), muestras);
    }
    else
    {
        camino.sinRecorte();
        techo.soltar();
    }

    const float antes = picos.salida;
    porCanal (presentes, picos.salida,
              [&] (int ch)
              {
                  const float pico = etapaFinal.terminar (nucleos, ch, punteros[(size_t) ch], seco.retrasada (ch),
                                                          muestras, caidaDelTramo (muestras));
                  seco.avanzar (ch, muestras);
                  return pico;
              });
    if (!ajustes.techo)
        return;

    if (!techo.aplicar (nucleos, punteros.data(), conExceso ? punterosExceso.data() : nullptr, (int) punteros.size(),
                        muestras, caidaDelTramo (muestras), picosTecho.data()))
        return; // the output as the mix left it: its peaks stand
    picos.salida = antes;
    for (int ch = 0; ch < presentes; ++ch)
        picos.salida = std::max (picos.salida, picosTecho[(size_t) ch]);
}

void Procesador::pasarTramo (int presentes, int muestras, Picos& picos) noexcept
{
    entrarSeco (presentes, muestras, picos);

    // The line's delayed samples, clean already (cleaning them again changes
    // nothing), go out as they are, and give the output's peak.
    porCanal (presentes, picos.salida,
              [&] (int ch)
              {
                  const float pico =
                      nucleos.limpiar (seco.retrasada (ch), punteros[(size_t) ch], muestras, caidaDelTramo (muestras));
                  seco.avanzar (ch, muestras);
                  return pico;
              });
}

const float* Procesador::caidaDelTramo (int muestras) const noexcept
{
    return caidaHastaElFinal.data() + (muestrasPreparadas - muestras);
}

void Procesador::decaerPicos (int muestras, Picos& picos) const noexcept
{
    const float caida = std::exp (caidaPorMuestra * (float) muestras);
    picos.entrada *= caida;
    picos.salida *= caida;
}

void Procesador::publicarPicos (Picos picos) noexcept
{
    nivelEntrada.store (picos.entrada);
    nivelSalida.store (picos.salida);
}

void Procesador::publicarTelemetria (Picos picos, bool compensar) noexcept
{
    publicarPicos (picos);
    compensacionDb.store (compensar ? juce::Decibels::gainToDecibels (compensacion.ganancia(), sueloDb) : 0.0f);
}
