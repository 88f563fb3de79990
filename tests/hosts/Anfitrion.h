#pragma once

// What the host tests share: the parameter table a host sees, and running
// audio through a hosted instance in blocks.

#include "conduccion/Conduccion.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace anfitrion
{
struct ParametroVisto
{
    const char* id;
    const char* nombre;
    const char* etiqueta;
    float minimo, maximo, intervalo, defecto;
    const char* textoDefecto;
    const char* textoMinimo;
    std::uint32_t numero; // the number hosts store automation under
    bool interruptor;     // off or on: holds exactly 0 or 1
    // The values a parameter of choices holds, spread evenly over 0 ... 1,
    // with their names; empty for the rest.
    std::vector<std::pair<float, std::string>> elecciones = {};
};

inline const ParametroVisto tabla[] = {
    { "drive", "Drive", "dB", 0.0f, 30.0f, 0.1f, 12.0f, "12.0", "0.0", 95852938u, false },
    { "caracter", "Caracter", "%", 0.0f, 100.0f, 1.0f, 55.0f, "55", "0", 2136927595u, false },
    { "mezcla", "Mezcla", "%", 0.0f, 100.0f, 1.0f, 100.0f, "100", "0", 1070102518u, false },
    { "salida", "Salida", "dB", -24.0f, 12.0f, 0.1f, 0.0f, "0.0", "-24.0", 1237771784u, false },
    { "compensar", "Compensar volumen", "", 0.0f, 1.0f, 1.0f, 1.0f, "On", "Off", 738354412u, true },
    { "techo", "Techo 0 dB", "", 0.0f, 1.0f, 1.0f, 1.0f, "On", "Off", 110235801u, true },
    { "calidad",
      "Calidad",
      "",
      4.0f,
      32.0f,
      0.0f,
      4.0f,
      "x4",
      "x4",
      548546380u,
      false,
      { { 4.0f, "x4" }, { 8.0f, "x8" }, { 16.0f, "x16" }, { 32.0f, "x32" } } },
    { "exportacion",
      "Calidad al exportar",
      "",
      0.0f,
      32.0f,
      0.0f,
      0.0f,
      "Como en vivo",
      "Como en vivo",
      54041970u,
      false,
      { { 0.0f, "Como en vivo" }, { 8.0f, "x8" }, { 16.0f, "x16" }, { 32.0f, "x32" } } },
};
constexpr int numParametros = (int) std::size (tabla);
// Values other than the defaults, one for each row, that every stage hears.
inline const float otrosValores[] = { 21.7f, 88.0f, 35.0f, -7.5f, 0.0f, 0.0f, 16.0f, 32.0f };
static_assert (std::size (otrosValores) == std::size (tabla));

constexpr int latencia = 61;

inline float normalizado (const ParametroVisto& p, float valor)
{
    if (!p.elecciones.empty())
    {
        const auto k = std::find_if (p.elecciones.begin(), p.elecciones.end(),
                                     [valor] (const auto& e) { return e.first == valor; }) -
                       p.elecciones.begin();
        return (float) k / (float) (p.elecciones.size() - 1);
    }
    return (valor - p.minimo) / (p.maximo - p.minimo);
}

// A signal through a hosted instance in blocks of `bloque` samples.
inline fervox::Senal procesar (juce::AudioProcessor& p, fervox::Senal senal, int bloque)
{
    return fervox::procesarEnBloques (p, std::move (senal), fervox::troceoFijo (bloque));
}

inline std::vector<std::vector<float>> impulso (int canales, int muestras, int donde)
{
    std::vector<std::vector<float>> s ((size_t) canales, std::vector<float> ((size_t) muestras, 0.0f));
    for (auto& canal : s)
        canal[(size_t) donde] = 1.0f;
    return s;
}

// A normalised value no host should send, and what a twin instance is sent
// instead for the same sound: an infinity is the end of the range, NaN
// (equivalente NaN) is as if nothing had been sent, and a switch sent a value
// between off and on is the one it reads as (half and above is on).
struct ValorHostil
{
    const char* nombre;
    float enviado, equivalente;
    bool soloInterruptores; // for any other parameter it is a plain value
};
inline const ValorHostil valoresHostiles[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), false },
    { "+infinity", std::numeric_limits<float>::infinity(), 1.0f, false },
    { "-infinity", -std::numeric_limits<float>::infinity(), 0.0f, false },
    { "0.65", 0.65f, 1.0f, true },
    { "0.5", 0.5f, 1.0f, true },
    { "0.4999", 0.4999f, 0.0f, true },
    { "1e-30", 1e-30f, 0.0f, true },
};

inline bool seAplica (const ValorHostil& v, const ParametroVisto& p)
{
    return p.interruptor || !v.soloInterruptores;
}

// Whether an instance type offers estado(), the block a host would save.
template <typename T, typename = void>
struct GuardaEstado : std::false_type
{
};
template <typename T>
struct GuardaEstado<T, std::void_t<decltype (std::declval<T&>().estado())>> : std::true_type
{
};

// For every parameter and every such value: two fresh instances from `crear`
// (each with fijar (index into tabla, normalised value) and procesar (block in
// place), and optionally estado ()) run the same noise; one is sent the value
// for a few blocks, the other its equivalent, then both their default again.
// Every output sample must be finite and the two must agree exactly, and so
// must the blocks they would save while the value stands.
template <typename Crear>
void sonidoComoElGemelo (Crear crear)
{
    constexpr int bloque = 256, bloques = 40, desde = 10, hasta = 14;
    for (int indice = 0; indice < (int) std::size (tabla); ++indice)
        for (const auto& malo : valoresHostiles)
        {
            if (!seAplica (malo, tabla[indice]))
                continue;
            SCOPED_TRACE (std::string (tabla[indice].id) + " = " + malo.nombre);
            auto a = crear();
            auto b = crear();
            ASSERT_TRUE (a != nullptr && b != nullptr);
            juce::Random azar (7);
            std::vector<std::vector<float>> x (2, std::vector<float> (bloque)), y;
            for (int k = 0; k < bloques; ++k)
            {
                if (k == desde)
                {
                    a->fijar (indice, malo.enviado);
                    if (!std::isnan (malo.equivalente))
                        b->fijar (indice, malo.equivalente);
                }
                if (k == hasta)
                    for (auto* i : { a.get(), b.get() })
                        i->fijar (indice, normalizado (tabla[indice], tabla[indice].defecto));
                for (auto& canal : x)
                    for (auto& v : canal)
                        v = 1.5f * (azar.nextFloat() - 0.5f);
                y = x;
                a->procesar (x);
                b->procesar (y);
                for (size_t ch = 0; ch < x.size(); ++ch)
                    for (size_t i = 0; i < x[ch].size(); ++i)
                    {
                        ASSERT_TRUE (std::isfinite (x[ch][i])) << "block " << k << ", sample " << i;
                        ASSERT_EQ (x[ch][i], y[ch][i]) << "block " << k << ", channel " << ch << ", sample " << i;
                    }
                if constexpr (GuardaEstado<std::remove_reference_t<decltype (*a)>>::value)
                {
                    if (k == desde)
                    {
                        EXPECT_TRUE (a->estado() == b->estado()) << "the saved blocks differ";
                    }
                }
            }
        }
}

// A plug-in in one of the framework's hosts, for sonidoComoElGemelo: each
// parameter found by `buscar` from its index into tabla, the audio run in
// blocks of 256 samples.
struct Alojada
{
    using Buscar = std::function<juce::AudioProcessorParameter*(juce::AudioPluginInstance&, int indice)>;

    std::unique_ptr<juce::AudioPluginInstance> p;
    Buscar buscar;

    void fijar (int indice, float normalizado) { buscar (*p, indice)->setValueNotifyingHost (normalizado); }
    void procesar (fervox::Senal& bloque) { bloque = anfitrion::procesar (*p, bloque, 256); }
};

// The same, and the block the host would save, to be compared too.
struct AlojadaConEstado : Alojada
{
    juce::MemoryBlock estado()
    {
        juce::MemoryBlock b;
        p->getStateInformation (b);
        return b;
    }
};

// sonidoComoElGemelo on instances of `Instancia` (Alojada or AlojadaConEstado)
// that `cargar` loads for 256-sample blocks at 48 kHz.
template <typename Instancia>
void sonidoAlojadoComoElGemelo (const std::function<std::unique_ptr<juce::AudioPluginInstance>()>& cargar,
                                const Alojada::Buscar& buscar)
{
    sonidoComoElGemelo (
        [&]
        {
            auto i = std::make_unique<Instancia>();
            i->p = cargar();
            i->buscar = buscar;
            return i->p != nullptr ? std::move (i) : nullptr;
        });
}
} // namespace anfitrion
