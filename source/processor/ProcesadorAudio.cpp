#include "Procesador.h"

#include "CurvaCaracter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double duracionRampa = 0.03;             // every control, seconds
constexpr double duracionRampaCompensacion = 0.05; // the automatic compensation, seconds
constexpr double corteDc = 8.0;                    // DC blocker's corner, Hz
constexpr float nivelSilencio = 0.00001f;          // RMS at or below this holds the compensation
constexpr float compensacionMinima = 0.05f;        // about -26 dB
constexpr float compensacionMaxima = 4.0f;         // about +12 dB
constexpr float caidaPico = 0.85f;                 // held peaks fall by this per block
constexpr float sueloDb = -100.0f;
} // namespace

void Procesador::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const int canales = std::max (1, getTotalNumOutputChannels());
    const int muestras = std::max (1, samplesPerBlock);

    sobremuestreo.reset();
    sobremuestreo = std::make_unique<fervox::Sobremuestreador> (canales, muestras, nucleos);
    setLatencySamples ((int) std::lround (sobremuestreo->getLatencia()));
    punteros.assign ((size_t) canales, nullptr);
    driveAlto.assign ((size_t) (muestras * fervox::Sobremuestreador::factor), 0.0f);
    caracterAlto.assign ((size_t) (muestras * fervox::Sobremuestreador::factor), 0.0f);
    rampaTramo.setSize (filasTramo, muestras);
    std::fill (std::begin (filaFija), std::end (filaFija), std::numeric_limits<float>::quiet_NaN());

    for (auto* rampa : { &rampaDrive, &rampaCaracter, &rampaMezcla, &rampaSalida })
        rampa->reset (sampleRate, duracionRampa);
    rampaCompensacion.reset (sampleRate, duracionRampaCompensacion);
    rampaCompensacion.setCurrentAndTargetValue (1.0f);

    dcEntradaPrevia.assign ((size_t) canales, 0.0f);
    dcSalidaPrevia.assign ((size_t) canales, 0.0f);
    const auto coefDc = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * corteDc / sampleRate);
    tablaDc = fervox::primerorden::Tabla::para (coefDc);

    lineasSeco.assign ((size_t) canales,
                       std::vector<float> ((size_t) (std::max (0, getLatencySamples()) + muestras), 0.0f));
    muestrasPreparadas = muestras;
}

Procesador::Ajustes Procesador::leerAjustes() const noexcept
{
    return { valorDrive->load(),  valorCaracter->load(),         valorMezcla->load(),
             valorSalida->load(), valorCompensar->load() > 0.5f, valorTecho->load() > 0.5f };
}

void Procesador::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals sinDenormales;

    const int muestras = buffer.getNumSamples();
    const int entradas = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    for (int ch = entradas; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, muestras);

    if (sobremuestreo == nullptr)
        return;

    const auto ajustes = leerAjustes();
    rampaDrive.setTargetValue (juce::Decibels::decibelsToGain (ajustes.drive));
    rampaCaracter.setTargetValue (ajustes.caracter / 100.0f);
    rampaMezcla.setTargetValue (ajustes.mezcla / 100.0f);
    rampaSalida.setTargetValue (juce::Decibels::decibelsToGain (ajustes.salida));
    if (!ajustes.compensar)
        rampaCompensacion.setTargetValue (1.0f);

    // The layout rule keeps inputs equal to the prepared channels; a host that
    // breaks it gets silence on the channels we have no state for.
    const int canales = std::min (entradas, (int) lineasSeco.size());
    for (int ch = canales; ch < entradas; ++ch)
        buffer.clear (ch, 0, muestras);

    // A host that sends more than it announced is served in prepared-size slices.
    float picoEntrada = 0.0f, picoSalida = 0.0f;
    for (int inicio = 0; inicio < muestras; inicio += muestrasPreparadas)
        procesarTramo (buffer, canales, inicio, std::min (muestrasPreparadas, muestras - inicio), ajustes, picoEntrada,
                       picoSalida);

    publicarTelemetria (picoEntrada, picoSalida, ajustes.compensar);
}

void Procesador::procesarTramo (juce::AudioBuffer<float>& buffer, int canales, int inicio, int muestras,
                                const Ajustes& ajustes, float& picoEntrada, float& picoSalida) noexcept
{
    // The clean input, kept in the dry delay line.
    for (int ch = 0; ch < canales; ++ch)
        picoEntrada =
            std::max (picoEntrada, nucleos.limpiar (buffer.getWritePointer (ch, inicio), secoNuevo (ch), muestras));

    // The compensation compares the first channel's RMS before and after the curve.
    const auto nivelRms = [this, &buffer, canales, inicio, muestras]
    {
        return canales > 0 && muestras > 0
                   ? (float) std::sqrt (nucleos.sumaCuadrados (buffer.getReadPointer (0, inicio), muestras) / muestras)
                   : 0.0f;
    };
    const float rmsEntrada = nivelRms();

    for (int ch = 0; ch < canales; ++ch)
        punteros[(size_t) ch] = buffer.getWritePointer (ch, inicio);
    float* const* alto = sobremuestreo->subir (punteros.data(), muestras);
    saturar (alto, canales, muestras);
    sobremuestreo->bajar (punteros.data(), muestras);

    const float rmsHumedo = nivelRms();

    if (ajustes.compensar && rmsEntrada > nivelSilencio && rmsHumedo > nivelSilencio)
        rampaCompensacion.setTargetValue (std::clamp (rmsEntrada / rmsHumedo, compensacionMinima, compensacionMaxima));

    mezclarYTerminar (buffer, canales, inicio, muestras, ajustes.techo, picoSalida);
}

void Procesador::saturar (float* const* alto, int canales, int muestras) noexcept
{
    // The drive and character ramps step once per host sample and hold for its
    // oversampled samples.
    constexpr int factor = fervox::Sobremuestreador::factor;
    const auto total = (size_t) (muestras * factor);
    if (!rampaDrive.isSmoothing() && !rampaCaracter.isSmoothing())
    {
        const float g = rampaDrive.getTargetValue(), t = 2.0f * rampaCaracter.getTargetValue();
        const auto curva = t <= 1.0f ? nucleos.saturarSuaveCalidoFijo : nucleos.saturarCalidoClipFijo;
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch], (int) total, g, t);
        return;
    }

    // Stepped on local copies, which the compiler keeps in registers: through
    // the members, every store to the arrays could alias the ramps' state and
    // each step would wait for a reload from memory.
    auto drive = rampaDrive, caracter = rampaCaracter;
    for (int i = 0; i < muestras; ++i)
    {
        const float g = drive.getNextValue();
        const float t = 2.0f * caracter.getNextValue();
        for (int k = 0; k < factor; ++k)
        {
            driveAlto[(size_t) (i * factor + k)] = g;
            caracterAlto[(size_t) (i * factor + k)] = t;
        }
    }
    rampaDrive = drive;
    rampaCaracter = caracter;

    // The curve's segment is chosen per host sample; it can only change where
    // the character ramp crosses the middle, so whole runs share one kernel.
    for (int desde = 0; desde < muestras;)
    {
        const bool primerTramo = caracterAlto[(size_t) (desde * factor)] <= 1.0f;
        int hasta = desde + 1;
        while (hasta < muestras && (caracterAlto[(size_t) (hasta * factor)] <= 1.0f) == primerTramo)
            ++hasta;

        const auto curva = primerTramo ? nucleos.saturarSuaveCalido : nucleos.saturarCalidoClip;
        const auto m = (size_t) (desde * factor);
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch] + m, driveAlto.data() + m, caracterAlto.data() + m, (hasta - desde) * factor);
        desde = hasta;
    }
}

float* Procesador::secoNuevo (int canal) noexcept
{
    return lineasSeco[(size_t) canal].data() + std::max (0, getLatencySamples());
}

void Procesador::avanzarSeco (int canal, int muestras) noexcept
{
    float* linea = lineasSeco[(size_t) canal].data();
    std::memmove (linea, linea + muestras, (size_t) std::max (0, getLatencySamples()) * sizeof (float));
}

void Procesador::llenarFila (Rampa& rampa, int fila, int muestras) noexcept
{
    float* valores = rampaTramo.getWritePointer (fila);
    if (rampa.isSmoothing())
    {
        rampa.llenar (valores, muestras, nucleos.escalones);
        filaFija[fila] = std::numeric_limits<float>::quiet_NaN();
    }
    else if (const float valor = rampa.getTargetValue(); valor != filaFija[fila])
    {
        std::fill (valores, valores + rampaTramo.getNumSamples(), valor);
        filaFija[fila] = valor;
    }
}

void Procesador::mezclarYTerminar (juce::AudioBuffer<float>& buffer, int canales, int inicio, int muestras, bool techo,
                                   float& picoSalida) noexcept
{
    llenarFila (rampaMezcla, filaMezcla, muestras);
    llenarFila (rampaSalida, filaSalida, muestras);
    llenarFila (rampaCompensacion, filaCompensacion, muestras);
    // A mix held fully wet and a unity output gain, the defaults, skip their
    // terms: the kernel's short paths give the same numbers.
    const bool todoHumedo = filaFija[filaMezcla] == 1.0f;
    const bool gananciaUnidad = filaFija[filaSalida] == 1.0f;
    const float* const w = todoHumedo ? nullptr : rampaTramo.getReadPointer (filaMezcla);
    const float* const gSalida = gananciaUnidad ? nullptr : rampaTramo.getReadPointer (filaSalida);
    const float* const gComp = rampaTramo.getReadPointer (filaCompensacion);
    float* const diferencias = rampaTramo.getWritePointer (filaDiferencias);

    for (int ch = 0; ch < canales; ++ch)
    {
        float* muestra = buffer.getWritePointer (ch, inicio);
        const float* seco = todoHumedo ? nullptr : lineasSeco[(size_t) ch].data();
        picoSalida = std::max (picoSalida, nucleos.terminar (muestra, seco, w, gComp, muestras, diferencias, tablaDc,
                                                             dcEntradaPrevia[(size_t) ch], dcSalidaPrevia[(size_t) ch],
                                                             gSalida, techo));
        avanzarSeco (ch, muestras);
    }
}

void Procesador::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A host that compensates our latency expects it while bypassed too: the
    // clean signal goes through the same dry delay line, so switching bypass
    // keeps the track in time with every other one.
    juce::ScopedNoDenormals sinDenormales;

    const int muestras = buffer.getNumSamples();
    const int entradas = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    const int canales = std::min (entradas, (int) lineasSeco.size());
    for (int ch = canales; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, muestras);

    float picoEntrada = 0.0f, picoSalida = 0.0f;
    for (int inicio = 0; canales > 0 && inicio < muestras; inicio += muestrasPreparadas)
    {
        const int tramo = std::min (muestrasPreparadas, muestras - inicio);
        for (int ch = 0; ch < canales; ++ch)
        {
            float* datos = buffer.getWritePointer (ch, inicio);
            picoEntrada = std::max (picoEntrada, nucleos.limpiar (datos, secoNuevo (ch), tramo));
            const float* retrasado = lineasSeco[(size_t) ch].data();
            for (int i = 0; i < tramo; ++i)
            {
                datos[i] = retrasado[i];
                picoSalida = std::max (picoSalida, std::abs (datos[i]));
            }
            avanzarSeco (ch, tramo);
        }
    }

    publicarPicos (picoEntrada, picoSalida);
}

void Procesador::publicarPicos (float picoEntrada, float picoSalida) noexcept
{
    nivelEntrada.store (std::max (caidaPico * nivelEntrada.load(), picoEntrada));
    nivelSalida.store (std::max (caidaPico * nivelSalida.load(), picoSalida));
}

void Procesador::publicarTelemetria (float picoEntrada, float picoSalida, bool compensar) noexcept
{
    publicarPicos (picoEntrada, picoSalida);
    compensacionDb.store (compensar ? juce::Decibels::gainToDecibels (rampaCompensacion.getCurrentValue(), sueloDb)
                                    : 0.0f);
}
