#pragma once

#include <cstddef>
#include <cstdint>

// The LV2 plug-in's ports, shared by its entry points and by the description
// written at build time. The parameters' control ports come last, one for
// each of the processor's parameters in its own order and with its ID as the
// symbol, so nothing here repeats the list of parameters.
namespace fervox::lv2
{
enum Puerto : std::uint32_t
{
    entradaIzquierda,
    entradaDerecha,
    salidaIzquierda,
    salidaDerecha,
    activo,         // in, lv2:enabled: 0 bypasses, keeping the latency
    latencia,       // out, lv2:latency
    nivelEntrada,   // out, the held input peak in dBFS
    nivelSalida,    // out, the held output peak in dBFS
    compensacion,   // out, the automatic compensation in dB
    primerParametro // in, one per parameter from here on
};

// After the parameters' ports, the host's freewheeling (offline) flag, in:
// while it is on, the processor runs as for an export.
inline constexpr const char* simboloSinTiempoReal = "sin_tiempo_real";
inline constexpr std::uint32_t puertoSinTiempoReal (std::size_t numParametros)
{
    return primerParametro + (std::uint32_t) numParametros;
}

// The window's URI: the plug-in's with a fragment of its own.
inline constexpr const char* uriVentana = JucePlugin_LV2URI "#ventana";

inline constexpr const char* simbolos[primerParametro] = {
    "entrada_izquierda", "entrada_derecha", "salida_izquierda", "salida_derecha", "activo",
    "latencia",          "nivel_entrada",   "nivel_salida",     "compensacion",
};
} // namespace fervox::lv2
