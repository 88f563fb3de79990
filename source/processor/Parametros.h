#pragma once

// The host parameters and the four named characters, in one table each.
// The processor declares its parameters from it; the window, the renderer's
// command line and help, and the LV2 description read it. Nothing else writes
// an ID, a range, a default or a character's name again.

#include <iterator>
#include <string_view>

namespace fervox
{
namespace idParam
{
inline constexpr const char* drive = "drive";
inline constexpr const char* caracter = "caracter";
inline constexpr const char* mezcla = "mezcla";
inline constexpr const char* salida = "salida";
inline constexpr const char* compensar = "compensar";
inline constexpr const char* techo = "techo";
inline constexpr const char* calidad = "calidad";
inline constexpr const char* exportacion = "exportacion";
} // namespace idParam

enum class Unidad
{
    decibelios,
    porcentaje,
    interruptor, // off (0) or on (1)
    eleccion     // one of the row's `elecciones`
};

// One of the values a parameter of choices takes: the value itself (an
// oversampling factor, 0 for none), as hosts and the window show it, and as
// file names and command lines write it.
struct Eleccion
{
    float valor;
    const char* nombre; // UTF-8
    const char* ascii;
};

// The oversampling factors: while playing, and when the host renders
// offline, where 0 stands for the factor played.
inline constexpr Eleccion eleccionesCalidad[] = {
    { 4.0f, "x4", "4" }, { 8.0f, "x8", "8" }, { 16.0f, "x16", "16" }, { 32.0f, "x32", "32" }
};
inline constexpr Eleccion eleccionesExportacion[] = {
    { 0.0f, "Como en vivo", "vivo" }, { 8.0f, "x8", "8" }, { 16.0f, "x16", "16" }, { 32.0f, "x32", "32" }
};

struct DescripcionParametro
{
    const char* id;
    const char* nombre; // as hosts list it
    const char* rotulo; // the window's caption for its control (UTF-8)
    Unidad unidad;
    float minimo, maximo;
    float paso; // what the value snaps to; 1 for a switch
    float defecto;
    const char* ayuda; // the window's help text for its control (UTF-8); nullptr: none
    // The values a parameter of choices takes, in order; minimo and maximo
    // are the first and the last.
    const Eleccion* elecciones = nullptr;
    int numElecciones = 0;
};

inline constexpr DescripcionParametro tablaParametros[] = {
    { idParam::drive, "Drive", "DRIVE", Unidad::decibelios, 0.0f, 30.0f, 0.1f, 12.0f,
      "Cuánto empujas el sonido contra la saturación." },
    { idParam::caracter, "Caracter", "CARÁCTER", Unidad::porcentaje, 0.0f, 100.0f, 1.0f, 55.0f,
      "De Suave (redondo) a Clip (corte seco y agresivo)." },
    { idParam::mezcla, "Mezcla", "MEZCLA", Unidad::porcentaje, 0.0f, 100.0f, 1.0f, 100.0f,
      "Saturación en paralelo. Al 100 % solo suena lo saturado." },
    { idParam::salida, "Salida", "SALIDA", Unidad::decibelios, -24.0f, 12.0f, 0.1f, 0.0f,
      "Volumen final, después de la mezcla y antes del techo." },
    { idParam::compensar, "Compensar volumen", "COMPENSAR", Unidad::interruptor, 0.0f, 1.0f, 1.0f, 1.0f,
      "Iguala el volumen para comparar de verdad: que no te engañe el «más fuerte suena mejor»." },
    { idParam::techo, "Techo 0 dB", "TECHO 0 dB", Unidad::interruptor, 0.0f, 1.0f, 1.0f, 1.0f,
      "Corte final: la salida nunca pasa de 0 dBFS." },
    { idParam::calidad, "Calidad", "CALIDAD", Unidad::eleccion, 4.0f, 32.0f, 1.0f, 4.0f,
      "Sobremuestreo mientras tocas: más alto, menos aliasing y más CPU.", eleccionesCalidad,
      (int) std::size (eleccionesCalidad) },
    { idParam::exportacion, "Calidad al exportar", "AL EXPORTAR", Unidad::eleccion, 0.0f, 32.0f, 1.0f, 0.0f,
      "Sobremuestreo cuando el anfitrión exporta o renderiza sin tiempo real.", eleccionesExportacion,
      (int) std::size (eleccionesExportacion) },
};

// The row of a parameter ID; nullptr for an ID that is none of them.
constexpr const DescripcionParametro* buscarParametro (std::string_view id) noexcept
{
    for (const auto& d : tablaParametros)
        if (id == d.id)
            return &d;
    return nullptr;
}

// Each row by name, for code that means one parameter in particular.
namespace param
{
inline constexpr const DescripcionParametro& drive = tablaParametros[0];
inline constexpr const DescripcionParametro& caracter = tablaParametros[1];
inline constexpr const DescripcionParametro& mezcla = tablaParametros[2];
inline constexpr const DescripcionParametro& salida = tablaParametros[3];
inline constexpr const DescripcionParametro& compensar = tablaParametros[4];
inline constexpr const DescripcionParametro& techo = tablaParametros[5];
inline constexpr const DescripcionParametro& calidad = tablaParametros[6];
inline constexpr const DescripcionParametro& exportacion = tablaParametros[7];
} // namespace param
static_assert (std::string_view (param::drive.id) == idParam::drive &&
                   std::string_view (param::caracter.id) == idParam::caracter &&
                   std::string_view (param::mezcla.id) == idParam::mezcla &&
                   std::string_view (param::salida.id) == idParam::salida &&
                   std::string_view (param::compensar.id) == idParam::compensar &&
                   std::string_view (param::techo.id) == idParam::techo &&
                   std::string_view (param::calidad.id) == idParam::calidad &&
                   std::string_view (param::exportacion.id) == idParam::exportacion,
               "each name in `param` is the table's row of that ID");

// The four named characters on the curve family, in the order of the window's
// buttons: the value of `caracter` that picking each one sets, where its band
// of values ends (the last runs to the end of the range), and its names.
struct Caracter
{
    float valor;
    float hasta;
    const char* nombre;     // as the window shows it (UTF-8)
    const char* mayusculas; // the window's capitals (UTF-8)
    const char* ascii;      // for file names, URIs and command lines
};

inline constexpr Caracter caracteres[] = {
    { 12.0f, 25.0f, "Suave", "SUAVE", "suave" },
    { 43.0f, 62.0f, "Cálido", "CÁLIDO", "calido" },
    { 75.0f, 88.0f, "Duro", "DURO", "duro" },
    { 94.0f, 100.0f, "Clip", "CLIP", "clip" },
};
inline constexpr int numCaracteres = (int) (sizeof (caracteres) / sizeof (caracteres[0]));

// The choice of a parameter of choices nearest to `valor` (the first on a tie).
constexpr const Eleccion& eleccionMasCercana (const DescripcionParametro& d, float valor) noexcept
{
    // Past either end (an infinity too) is that end.
    if (valor >= d.elecciones[d.numElecciones - 1].valor)
        return d.elecciones[d.numElecciones - 1];
    const Eleccion* mejor = d.elecciones;
    for (int k = 1; k < d.numElecciones; ++k)
    {
        const float distancia = d.elecciones[k].valor - valor, mejorDistancia = mejor->valor - valor;
        if ((distancia < 0 ? -distancia : distancia) < (mejorDistancia < 0 ? -mejorDistancia : mejorDistancia))
            mejor = d.elecciones + k;
    }
    return *mejor;
}

// The character named by a value of `caracter`.
constexpr int indiceCaracter (float caracter) noexcept
{
    for (int k = 0; k < numCaracteres - 1; ++k)
        if (caracter < caracteres[k].hasta)
            return k;
    return numCaracteres - 1;
}
} // namespace fervox
