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
#include <string_view>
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
    { "drive", "Drive", "dB", 0.0f, 30.0f, 0.1f, 12.0f, "12.0 dB", "0.0 dB", 95852938u, false },
    { "caracter", "Caracter", "%", 0.0f, 100.0f, 1.0f, 55.0f, "55 % · Cálido", "0 % · Suave", 2136927595u, false },
    { "mezcla", "Mezcla", "%", 0.0f, 100.0f, 1.0f, 100.0f, "100 %", "0 %", 1070102518u, false },
    { "salida", "Salida", "dB", -24.0f, 12.0f, 0.1f, 0.0f, "0.0 dB", "-24.0 dB", 1237771784u, false },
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

// The row of tabla for a parameter ID (the tables below name their rows so).
inline int indice (std::string_view id)
{
    for (int i = 0; i < numParametros; ++i)
        if (id == tabla[i].id)
            return i;
    ADD_FAILURE() << "no parameter " << id;
    return 0;
}

// What a host shows for a value in its own control: the text of the value
// (in the parameter's units; a host sends it normalised), with the unit,
// which hosts also see as the parameter's label. Ardour shows the text alone.
struct TextoVisto
{
    const char* id;
    float valor;
    const char* texto; // UTF-8
};
inline const TextoVisto textosVistos[] = {
    { "drive", 0.0f, "0.0 dB" },
    { "drive", 12.0f, "12.0 dB" },
    { "drive", 12.34f, "12.3 dB" },
    { "drive", 30.0f, "30.0 dB" },
    // The character named is the one of the value the parameter holds.
    { "caracter", 0.0f, "0 % · Suave" },
    { "caracter", 24.6f, "25 % · Cálido" },
    { "caracter", 61.0f, "61 % · Cálido" },
    { "caracter", 62.0f, "62 % · Duro" },
    { "caracter", 94.0f, "94 % · Clip" },
    { "caracter", 100.0f, "100 % · Clip" },
    { "mezcla", 0.0f, "0 %" },
    { "mezcla", 37.5f, "38 %" },
    { "mezcla", 100.0f, "100 %" },
    // A gain that can cut or boost: signed above +0.05, as the window writes it.
    { "salida", -24.0f, "-24.0 dB" },
    { "salida", -1.5f, "-1.5 dB" },
    { "salida", 0.0f, "0.0 dB" },
    { "salida", 0.1f, "+0.1 dB" },
    { "salida", 12.0f, "+12.0 dB" },
    { "compensar", 0.0f, "Off" },
    { "compensar", 1.0f, "On" },
    { "techo", 0.0f, "Off" },
    { "techo", 1.0f, "On" },
    { "calidad", 4.0f, "x4" },
    { "calidad", 32.0f, "x32" },
    { "exportacion", 0.0f, "Como en vivo" },
    { "exportacion", 16.0f, "x16" },
};

// What a host gets back for a text typed into its control: the value in the
// parameter's units, limited and snapped as the parameter holds it, or NaN
// where the text does not read, and the host must get back the value the
// parameter holds, so that nothing changes.
struct LecturaVista
{
    const char* id;
    const char* texto; // UTF-8
    float valor;
};
inline constexpr float ilegible = std::numeric_limits<float>::quiet_NaN();
inline constexpr float toleranciaLectura = 1e-4f; // in the parameter's units
inline const LecturaVista lecturasVistas[] = {
    { "drive", "12", 12.0f },
    { "drive", "12 dB", 12.0f },
    { "drive", "12dB", 12.0f },
    { "drive", " 7,5 DB ", 7.5f },
    { "drive", "+3.26", 3.3f },
    { "drive", "45 dB", 30.0f },
    { "drive", "-5", 0.0f },
    { "drive", "12 %", ilegible },
    { "drive", "12 dB más", ilegible },
    { "drive", "12abc", ilegible },
    { "caracter", "55", 55.0f },
    { "caracter", "55 %", 55.0f },
    { "caracter", "55%", 55.0f },
    { "caracter", " 55 ", 55.0f },
    { "caracter", "150 %", 100.0f },
    { "caracter", "clip", 94.0f },
    { "caracter", "Cálido", 43.0f },
    { "caracter", "calido", 43.0f },
    { "caracter", "CÁLIDO", 43.0f },
    { "caracter", "Suave", 12.0f },
    { "caracter", "55 % · Cálido", 55.0f },
    { "caracter", "20 % · Clip", ilegible }, // 20 is Suave
    { "caracter", "55 dB", ilegible },
    { "caracter", "clipclip", ilegible },
    { "mezcla", "100 %", 100.0f },
    { "mezcla", "37,5", 38.0f },
    { "mezcla", "-3 %", 0.0f },
    { "mezcla", "clip", ilegible },
    { "mezcla", "50 % · Cálido", ilegible },
    { "salida", "-3.5", -3.5f },
    { "salida", "-3,5 dB", -3.5f },
    { "salida", "-3.5dB", -3.5f },
    { "salida", "−6 dB", -6.0f }, // U+2212 MINUS SIGN
    { "salida", "+0.1 dB", 0.1f },
    { "salida", "-30 dB", -24.0f },
    { "salida", "3 %", ilegible },
    { "compensar", "On", 1.0f },
    { "compensar", "off", 0.0f },
    { "compensar", "Sí", 1.0f },
    { "compensar", "SI", 1.0f },
    { "compensar", "no", 0.0f },
    { "compensar", "1", 1.0f },
    { "compensar", "0.7", ilegible },
    { "techo", "Off", 0.0f },
    { "techo", " ON ", 1.0f },
    { "techo", "encendido", ilegible },
    { "calidad", "x8", 8.0f },
    { "calidad", "16", 16.0f },
    { "calidad", "X32", 32.0f },
    { "calidad", "x3", 4.0f },
    { "calidad", "64", 32.0f },
    { "calidad", "Como en vivo", ilegible },
    { "calidad", "-8", ilegible },
    { "exportacion", "Como en vivo", 0.0f },
    { "exportacion", "como EN vivo", 0.0f },
    { "exportacion", "vivo", 0.0f },
    { "exportacion", "x16", 16.0f },
};

// Texts that no parameter reads.
inline const char* const textosIlegibles[] = {
    "",     "   ",      "-",     "+",   ".",    ",",   "dB",  "%",    "x",     "·",   "nan",     "NaN",  "-nan", "inf",
    "-inf", "infinity", "1e999", "1e2", "0x10", "--3", "+-3", "3..5", "3,5,5", "3 5", "3 dB dB", "dB 3", "doce",
};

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

// A normalised value in the parameter's own units: normalizado undone.
inline float enUnidades (const ParametroVisto& p, float n)
{
    if (!p.elecciones.empty())
    {
        const auto k = std::lround (std::clamp (n, 0.0f, 1.0f) * (float) (p.elecciones.size() - 1));
        return p.elecciones[(size_t) k].first;
    }
    return p.minimo + n * (p.maximo - p.minimo);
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
