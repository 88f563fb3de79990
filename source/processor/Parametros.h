#pragma once

// The six host parameters, read everywhere by these IDs.
namespace fervox::idParam
{
inline constexpr const char* drive = "drive";
inline constexpr const char* caracter = "caracter";
inline constexpr const char* mezcla = "mezcla";
inline constexpr const char* salida = "salida";
inline constexpr const char* compensar = "compensar";
inline constexpr const char* techo = "techo";
} // namespace fervox::idParam

namespace fervox
{
// The four named characters on the curve family ("Suave", "Cálido", "Duro",
// "Clip"): the values of `caracter` that picking each one sets.
inline constexpr float valoresCaracter[4] = { 12.0f, 43.0f, 75.0f, 94.0f };
} // namespace fervox
