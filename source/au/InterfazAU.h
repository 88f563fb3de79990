#pragma once

// The component interface that the plug-in's Audio Unit entry points speak,
// as a small C interface of our own for platforms without the Audio Unit
// component model. A host calls a factory with a component description, gets
// an interface record, opens it, looks methods up by selector and calls them
// with the record as first argument, then closes it.
//
// Numbers (selectors, property IDs, scopes, error codes) follow the component
// model, so the entry points answer as the framework's wrapper would there.

#include <cstdint>

// A C interface keeps its declarations at the margin.
// clang-format off
extern "C" {

typedef std::int32_t EstadoAU; // 0 is success; the codes below are failures

enum : EstadoAU
{
    auSinError = 0,
    auErrArgumento = -50,
    auErrSelector = -4,
    auErrPropiedad = -10879,
    auErrParametro = -10878,
    auErrTamano = -10851,
    auErrAmbito = -10866,
    auErrNoInicializado = -10867,
    auErrFormato = -10868,
    auErrDemasiadasMuestras = -10874,
};

struct DescripcionComponenteAU
{
    std::uint32_t tipo, subtipo, fabricante, banderas, mascaraBanderas;
};

typedef void (*MetodoAU)(); // cast to the selector's own signature before calling

struct InterfazPluginAU
{
    EstadoAU (*abrir) (void* propio, void* instanciaHost);
    EstadoAU (*cerrar) (void* propio);
    MetodoAU (*buscar) (std::int16_t selector);
    void* reservado;
};

// Selectors and their signatures.
enum : std::int16_t
{
    selInicializar = 1,    // EstadoAU (void*)
    selDesinicializar = 2, // EstadoAU (void*)
    selInfoPropiedad = 3,  // EstadoAU (void*, uint32 id, uint32 ambito, uint32 elemento, uint32* tamano, uint8* escribible)
    selLeerPropiedad = 4,  // EstadoAU (void*, uint32 id, uint32 ambito, uint32 elemento, void* datos, uint32* tamano)
    selEscribirPropiedad = 5, // EstadoAU (void*, uint32 id, uint32 ambito, uint32 elemento, const void* datos, uint32 tamano)
    selLeerParametro = 8,     // EstadoAU (void*, uint32 id, uint32 ambito, uint32 elemento, float* valor)
    selEscribirParametro = 9, // EstadoAU (void*, uint32 id, uint32 ambito, uint32 elemento, float valor, uint32 desfase)
    selReiniciar = 15,        // EstadoAU (void*, uint32 ambito, uint32 elemento)
    selProcesar = 26,         // EstadoAU (void*, uint32* banderas, const void* marcaTiempo, uint32 muestras, ListaBuffersAU*)
};

enum : std::uint32_t
{
    ambitoGlobal = 0,
    ambitoEntrada = 1,
    ambitoSalida = 2,
};

// Property IDs and the data each one carries.
enum : std::uint32_t
{
    propEstado = 0,           // EstadoGuardadoAU
    propListaParametros = 3,  // uint32[] of parameter numbers
    propInfoParametro = 4,    // InfoParametroAU, element = parameter number
    propFormato = 8,          // FormatoAU, input or output scope
    propLatencia = 12,        // double, seconds
    propCanalesAdmitidos = 13, // ConfiguracionCanalesAU[]
    propMaximoMuestras = 14,  // uint32, frames per call
    propCola = 20,            // double, seconds
    propAnularEfecto = 21,    // uint32, 0 or 1: the host's bypass
    propPresetsFabrica = 24,  // PresetAU[]
    propTextoParametro = 33,  // TextoParametroAU, in: number and value, out: text
};

struct EstadoGuardadoAU
{
    const char* clave;   // "jucePluginState"
    const void* datos;   // on read: owned by the instance, valid until the next read
    std::uint32_t tamano;
};

enum : std::uint32_t
{
    banderaLegible = 1u << 0,
    banderaEscribible = 1u << 1,
    banderaBooleano = 1u << 2,
    banderaAutomatizable = 1u << 3,
};

struct InfoParametroAU
{
    char nombre[52];
    char unidad[16];
    float minimo, maximo, defecto;
    std::uint32_t banderas;
};

struct FormatoAU
{
    double frecuencia;
    std::uint32_t canales; // non-interleaved 32-bit float
};

struct ConfiguracionCanalesAU
{
    std::int16_t entradas, salidas;
};

struct PresetAU
{
    std::int32_t numero;
    char nombre[64];
};

struct TextoParametroAU
{
    std::uint32_t parametro;
    float valor;
    char texto[64];
};

struct BufferAU
{
    std::uint32_t canales; // always 1: one buffer per channel
    std::uint32_t bytes;
    float* datos;
};

struct ListaBuffersAU
{
    std::uint32_t cuantos;
    BufferAU buffers[2];
};

InterfazPluginAU* JuceAUFactory (const DescripcionComponenteAU* descripcion);
InterfazPluginAU* Fervox_808AUFactory (const DescripcionComponenteAU* descripcion);
} // extern "C"
// clang-format on
