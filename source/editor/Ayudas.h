#pragma once

#include "processor/Parametros.h"

// The window's own help texts (UTF-8), for what no parameter's row speaks of,
// in the voice of the table's. Each shows beside its control and is what a
// screen reader gives as that control's help.
namespace fervox::ayudas
{
// Added to a knob's help from the table: how the window plays it.
inline constexpr const char* comoMando = "Mayús: ajuste fino. Doble clic: valor inicial. Clic en la cifra: escríbela.";

// The four character buttons, in the order of `caracteres`.
inline constexpr const char* caracteres[] = {
    "Suave: curva redonda y simétrica, redondea los picos sin ensuciar.",
    "Cálido: curva asimétrica, añade armónicos pares y cuerpo.",
    "Duro: satura antes y con más mordida.",
    "Clip: corte seco de los picos, lo más agresivo.",
};
static_assert (std::size (caracteres) == (size_t) numCaracteres, "one help text for each character");

inline constexpr const char* medidores = "Picos de entrada y salida, en dBFS. En rojo, la salida llega a 0 dBFS.";
inline constexpr const char* compensacion =
    "Ganancia que aplica ahora la compensación de volumen; OFF si está apagada.";
inline constexpr const char* curva =
    "La curva del carácter con el drive actual: entrada en horizontal, salida en vertical.";
inline constexpr const char* insignia = "Sobremuestreo en uso. Clic: elegir la calidad.";
inline constexpr const char* logo = "Abre la página del fabricante.";

// The preset selector in the header, and the A/B pair beside it.
inline constexpr const char* presets = "Presets de fábrica y tuyos. Clic: elegir, guardar o comparar. Un punto: "
                                       "has cambiado algo desde que lo cargaste.";
inline constexpr const char* anterior = "Preset anterior.";
inline constexpr const char* siguiente = "Preset siguiente.";
inline constexpr const char* ab = "Dos ajustes para comparar al mismo volumen. Clic: pasar al otro.";
} // namespace fervox::ayudas
