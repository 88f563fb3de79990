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
