#pragma once

// The six host parameters and the four named characters, in one table each.
// The processor declares its parameters from it; the window, the renderer's
// command line and help, and the LV2 description read it. Nothing else writes
// an ID, a range, a default or a character's name again.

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
} // namespace idParam

enum class Unidad
{
    decibelios,
    porcentaje,
    interruptor // off (0) or on (1)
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
};

inline constexpr DescripcionParametro tablaParametros[] = {
    { idParam::drive, "Drive", "DRIVE", Unidad::decibelios, 0.0f, 30.0f, 0.1f, 12.0f,
      "Cuánto empujas el sonido contra la saturación. Doble clic: valor inicial." },
    { idParam::caracter, "Caracter", "CARÁCTER", Unidad::porcentaje, 0.0f, 100.0f, 1.0f, 55.0f,
      "De Suave (redondo) a Clip (corte seco y agresivo)." },
    { idParam::mezcla, "Mezcla", "MEZCLA", Unidad::porcentaje, 0.0f, 100.0f, 1.0f, 100.0f,
      "Saturación en paralelo. Al 100 % solo suena lo saturado." },
    { idParam::salida, "Salida", "SALIDA", Unidad::decibelios, -24.0f, 12.0f, 0.1f, 0.0f, nullptr },
    { idParam::compensar, "Compensar volumen", "COMPENSAR", Unidad::interruptor, 0.0f, 1.0f, 1.0f, 1.0f,
      "Iguala el volumen para comparar de verdad: que no te engañe el «más fuerte suena mejor»." },
    { idParam::techo, "Techo 0 dB", "TECHO 0 dB", Unidad::interruptor, 0.0f, 1.0f, 1.0f, 1.0f,
      "Corte final: la salida nunca pasa de 0 dBFS." },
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
} // namespace param
static_assert (std::string_view (param::drive.id) == idParam::drive &&
                   std::string_view (param::caracter.id) == idParam::caracter &&
                   std::string_view (param::mezcla.id) == idParam::mezcla &&
                   std::string_view (param::salida.id) == idParam::salida &&
                   std::string_view (param::compensar.id) == idParam::compensar &&
                   std::string_view (param::techo.id) == idParam::techo,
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

// The character named by a value of `caracter`.
constexpr int indiceCaracter (float caracter) noexcept
{
    for (int k = 0; k < numCaracteres - 1; ++k)
        if (caracter < caracteres[k].hasta)
            return k;
    return numCaracteres - 1;
}
} // namespace fervox
