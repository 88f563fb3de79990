#pragma once

#include "Parametros.h"
#include "TextoParametro.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <utility>

// The framework's parameter types, writing and reading their values as the
// table says and holding on to their last finite value. A
// host or script that sends NaN leaves the parameter as it was, as the audio
// path does, so that what the host reads back and what a save writes agree
// with what is heard.
//
// The base's setValue stays the one that runs (it is private there); a value
// it took that it may not hold is put right at once, through the base's own
// setValue again, before the parameter's listeners and the state hear of it.
namespace fervox
{
// A parameter that writes and reads its values in its own units as its row of
// the table says (TextoParametro.h), for hosts' controls and typed values. A
// text it cannot read gives back the value it holds, so sending that text
// changes nothing.
template <typename Base>
class ConTexto : public Base
{
public:
    template <typename... Argumentos>
    explicit ConTexto (const DescripcionParametro& f, Argumentos&&... argumentos)
        : Base (std::forward<Argumentos> (argumentos)...)
        , fila (f)
    {
    }

    juce::String getText (float normalizado, int largo) const override
    {
        const auto t = textoParametro::escribir (fila, this->convertFrom0to1 (normalizado));
        return largo > 0 ? t.substring (0, largo) : t;
    }

    float getValueForText (const juce::String& texto) const override
    {
        const auto v = textoParametro::leer (fila, texto);
        return v ? this->convertTo0to1 (*v) : static_cast<const juce::AudioProcessorParameter&> (*this).getValue();
    }

protected:
    const DescripcionParametro& fila;
};

class ParametroReal : public ConTexto<juce::AudioParameterFloat>
{
public:
    ParametroReal (const juce::ParameterID& id, const DescripcionParametro& f)
        : ConTexto (f, id, f.nombre, juce::NormalisableRange<float> (f.minimo, f.maximo, f.paso), f.defecto,
                    juce::AudioParameterFloatAttributes().withLabel (textoParametro::etiqueta (f.unidad)))
    {
    }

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
class InterruptorFinito : public ConTexto<juce::AudioParameterBool>
{
public:
    InterruptorFinito (const juce::ParameterID& id, const DescripcionParametro& f)
        : ConTexto (f, id, f.nombre, f.defecto > 0.5f)
    {
    }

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
class EleccionFinita : public ConTexto<juce::AudioParameterFloat>
{
public:
    EleccionFinita (const juce::ParameterID& id, const DescripcionParametro& f)
        : ConTexto (f, id, f.nombre, rango (f), f.defecto)
    {
    }

    bool isDiscrete() const override { return true; }
    int getNumSteps() const override { return fila.numElecciones; }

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
    static juce::NormalisableRange<float> rango (const DescripcionParametro& d)
    {
        const auto desde0a1 = [&d] (float, float, float v)
        {
            if (std::isnan (v))
                return v; // for valueChanged to put back the last value
            const float limitado = juce::jlimit (0.0f, 1.0f, v);
            return d.elecciones[juce::roundToInt (limitado * (float) (d.numElecciones - 1))].valor;
        };
        const auto hasta0a1 = [&d] (float, float, float x)
        {
            const auto* e = &eleccionMasCercana (d, x);
            return (float) (e - d.elecciones) / (float) (d.numElecciones - 1);
        };
        const auto ajustar = [&d] (float, float, float x)
        { return std::isnan (x) ? x : eleccionMasCercana (d, x).valor; };
        return { d.minimo, d.maximo, desde0a1, hasta0a1, ajustar };
    }

    std::atomic<float> ultimo { get() };
};
} // namespace fervox
