#pragma once

#include "Parametros.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// The framework's parameter types, holding on to their last finite value. A
// host or script that sends NaN leaves the parameter as it was, as the audio
// path does, so that what the host reads back and what a save writes agree
// with what is heard.
//
// The base's setValue stays the one that runs (it is private there); a value
// it took that it may not hold is put right at once, through the base's own
// setValue again, before the parameter's listeners and the state hear of it.
namespace fervox
{
class ParametroReal : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

protected:
    void valueChanged (float nuevo) override
    {
        if (std::isfinite (nuevo))
            ultimo.store (nuevo);
        else
            static_cast<juce::AudioProcessorParameter&> (*this).setValue (convertTo0to1 (ultimo.load()));
    }

private:
    std::atomic<float> ultimo { get() };
};

// A switch holds exactly off (0) or on (1): the base keeps its normalised
// value as it came, so a host's 0.65 would read back as 0.65 and be saved
// and heard as on. Any value is taken as the on or off it reads as (half and
// above is on, an infinity its end), NaN as the last one.
class InterruptorFinito : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

protected:
    void valueChanged (bool) override
    {
        auto& base = static_cast<juce::AudioProcessorParameter&> (*this);
        const float v = base.getValue();
        const float tomado = std::isnan (v) ? ultimo.load() : (v >= 0.5f ? 1.0f : 0.0f);
        ultimo.store (tomado);
        if (v != tomado)
            base.setValue (tomado);
    }

private:
    std::atomic<float> ultimo { get() ? 1.0f : 0.0f };
};

// A parameter of choices holds exactly one of its row's values, which is its
// value in its own units (an oversampling factor): a host's normalised value
// is taken as the nearest of them, spread evenly from 0 to 1, and NaN as the
// last one, as the switches do. Hosts see its steps and its names.
class EleccionFinita : public juce::AudioParameterFloat
{
public:
    EleccionFinita (const juce::ParameterID& id, const DescripcionParametro& fila)
        : juce::AudioParameterFloat (
              id, fila.nombre, rango (fila), fila.defecto,
              juce::AudioParameterFloatAttributes()
                  .withStringFromValueFunction ([&fila] (float v, int) { return texto (fila, v); })
                  .withValueFromStringFunction ([&fila] (const juce::String& t) { return leer (fila, t); }))
        , descripcion (fila)
    {
    }

    bool isDiscrete() const override { return true; }
    int getNumSteps() const override { return descripcion.numElecciones; }

    // The choice's name as hosts and the window show it.
    static juce::String texto (const DescripcionParametro& fila, float valor)
    {
        return juce::String::fromUTF8 (eleccionMasCercana (fila, valor).nombre);
    }

    // A choice's name (either spelling, any case) or a number; the default otherwise.
    static float leer (const DescripcionParametro& fila, const juce::String& t)
    {
        const auto limpio = t.trim();
        for (int k = 0; k < fila.numElecciones; ++k)
        {
            const auto& e = fila.elecciones[k];
            if (limpio.equalsIgnoreCase (juce::String::fromUTF8 (e.nombre)) || limpio.equalsIgnoreCase (e.ascii))
                return e.valor;
        }
        const auto cifras = limpio.trimCharactersAtStart ("xX");
        if (cifras.containsOnly ("0123456789.") && cifras.isNotEmpty())
            return eleccionMasCercana (fila, cifras.getFloatValue()).valor;
        return fila.defecto;
    }

protected:
    void valueChanged (float nuevo) override
    {
        const float tomado = convertTo0to1 (std::isnan (nuevo) ? ultimo.load() : nuevo);
        ultimo.store (convertFrom0to1 (tomado));
        if (!(get() == convertFrom0to1 (tomado))) // NaN too
            static_cast<juce::AudioProcessorParameter&> (*this).setValue (tomado);
    }

private:
    // The k-th of n choices sits at k / (n - 1).
    static juce::NormalisableRange<float> rango (const DescripcionParametro& fila)
    {
        const auto desde0a1 = [&fila] (float, float, float v)
        {
            if (std::isnan (v))
                return v; // for valueChanged to put back the last value
            const float limitado = juce::jlimit (0.0f, 1.0f, v);
            return fila.elecciones[juce::roundToInt (limitado * (float) (fila.numElecciones - 1))].valor;
        };
        const auto hasta0a1 = [&fila] (float, float, float x)
        {
            const auto* e = &eleccionMasCercana (fila, x);
            return (float) (e - fila.elecciones) / (float) (fila.numElecciones - 1);
        };
        const auto ajustar = [&fila] (float, float, float x)
        { return std::isnan (x) ? x : eleccionMasCercana (fila, x).valor; };
        return { fila.minimo, fila.maximo, desde0a1, hasta0a1, ajustar };
    }

    const DescripcionParametro& descripcion;
    std::atomic<float> ultimo { get() };
};
} // namespace fervox
