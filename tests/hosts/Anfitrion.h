#pragma once

// What the host tests share: the parameter table a host sees, and running
// audio through a hosted instance in blocks.

#include "../Bloques.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace anfitrion
{
struct ParametroVisto
{
    const char* id;
    const char* nombre;
    const char* etiqueta;
    float minimo, maximo, defecto;
    const char* textoDefecto;
    const char* textoMinimo;
    std::uint32_t numero; // the number hosts store automation under
};

inline const ParametroVisto tabla[] = {
    { "drive", "Drive", "dB", 0.0f, 30.0f, 12.0f, "12.0", "0.0", 95852938u },
    { "caracter", "Caracter", "%", 0.0f, 100.0f, 55.0f, "55", "0", 2136927595u },
    { "mezcla", "Mezcla", "%", 0.0f, 100.0f, 100.0f, "100", "0", 1070102518u },
    { "salida", "Salida", "dB", -24.0f, 12.0f, 0.0f, "0.0", "-24.0", 1237771784u },
    { "compensar", "Compensar volumen", "", 0.0f, 1.0f, 1.0f, "On", "Off", 738354412u },
    { "techo", "Techo 0 dB", "", 0.0f, 1.0f, 1.0f, "On", "Off", 110235801u },
};

constexpr int latencia = 61;

inline float normalizado (const ParametroVisto& p, float valor) { return (valor - p.minimo) / (p.maximo - p.minimo); }

using bloques::procesar;

inline std::vector<std::vector<float>> impulso (int canales, int muestras, int donde)
{
    std::vector<std::vector<float>> s ((size_t) canales, std::vector<float> ((size_t) muestras, 0.0f));
    for (auto& canal : s)
        canal[(size_t) donde] = 1.0f;
    return s;
}
} // namespace anfitrion
