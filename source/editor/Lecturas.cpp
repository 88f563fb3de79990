#include "Lecturas.h"

#include "Vocabulario.h"

#include "processor/Parametros.h"
#include "processor/Procesador.h"
#include "processor/TextoParametro.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace fervox::lectura
{
namespace
{
// Within a decibel of the meters' floor the number reads as minus infinity.
constexpr float umbralInfinito = Procesador::sueloMedidoresDb + 1.0f;
constexpr float topePico = 0.999f;
} // namespace

juce::String porcentaje (float valor)
{
    return textoParametro::porcentaje (valor);
}

juce::String decibelios (float db)
{
    return textoParametro::decibelios (db, true);
}

bool conSigno (float db)
{
    return textoParametro::conSigno (db);
}

Decimas decimas (float valor)
{
    // A float times ten is exact in a double, so this rounds the very value
    // the text's digits are written from.
    return { std::nearbyint ((double) valor * 10.0) };
}

juce::String compensacion (bool activa, float db)
{
    return activa ? decibelios (db) : juce::String ("OFF");
}

float decibeliosPico (float pico)
{
    return juce::Decibels::gainToDecibels (pico, Procesador::sueloMedidoresDb);
}

juce::String pico (float pico)
{
    return picoInfinito (pico) ? texto ("-\xe2\x88\x9e") : juce::String (decibeliosPico (pico), 1);
}

bool picoInfinito (float pico)
{
    return decibeliosPico (pico) <= umbralInfinito;
}

bool picoAlTope (float pico)
{
    return pico >= topePico;
}

juce::String rotuloSaturacion (float caracter)
{
    return texto ("SATURACIÓN · ") + texto (caracteres[indiceCaracter (caracter)].mayusculas);
}

juce::String pie (const juce::String& web)
{
    return "TREMALITH STUDIOS  " + texto ("·") + "  " + web.toUpperCase();
}

juce::String insignia (int factor)
{
    return "OVERSAMPLING " + texto (eleccionMasCercana (param::calidad, (float) factor).nombre) + "  " + texto ("·") +
           "  FASE LINEAL";
}
} // namespace fervox::lectura
