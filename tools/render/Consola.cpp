/*
 * Formats progress, levels and render totals as console text, and tells whether a descriptor is a
 * terminal. The text functions return strings and print nothing themselves; lineaResumen relies on
 * dbfs for its levels.
 */
#include "Consola.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace render
{
bool esTerminal (int descriptor)
{
#if defined(_WIN32)
    return ::_isatty (descriptor) != 0;
#else
    return ::isatty (descriptor) == 1;
#endif
}

std::string textoBarra (double fraccion, int ancho, const std::string& detalle)
{
    // A fraction from a division by zero counts as 0, and the clamp keeps both repeat counts below
    // from going negative.
    const double f = std::clamp (std::isfinite (fraccion) ? fraccion : 0.0, 0.0, 1.0);
    // Rounded down, so the bar fills only at the very end: 0.999 of 20 characters gives 19 and
    // "99%".
    const int llenos = (int) std::floor (f * ancho);
    char porcentaje[16];
    std::snprintf (porcentaje, sizeof porcentaje, "%3d%%", (int) std::floor (f * 100.0));
    return "[" + std::string ((size_t) llenos, '#') + std::string ((size_t) (ancho - llenos), '-') + "] " + porcentaje +
           "  " + detalle;
}

std::string dbfs (float nivel)
{
    // Written as a negation so that NaN is caught along with zero and negative levels.
    if (!(nivel > 0.0f))
        return "-inf";
    char texto[32];
    std::snprintf (texto, sizeof texto, "%.1f", 20.0 * std::log10 ((double) nivel));
    return texto;
}

std::string lineaResumen (const std::string& entrada, const std::string& salida, const Resumen& r)
{
    const double duracion = r.frecuencia > 0.0 ? (double) r.muestras / r.frecuencia : 0.0;
    char tiempo[96];
    // The speed is left out when no time was measured, which would divide by zero. Ten seconds of
    // audio done in 0.4 s read as 25.0x.
    if (r.segundos > 0.0)
        std::snprintf (tiempo, sizeof tiempo, "%.2f s (%.1fx real time)", r.segundos, duracion / r.segundos);
    else
        std::snprintf (tiempo, sizeof tiempo, "%.2f s", r.segundos);
    char comp[32];
    std::snprintf (comp, sizeof comp, "%+.1f dB", (double) r.compensacionDb);

    // A header that claims more than the file holds is worth a word.
    const auto largo = r.declaradas > r.muestras && r.frecuencia > 0.0
                           ? " (declared " + textoDuracion (r.declaradas, r.frecuencia) + ", holds " +
                                 textoDuracion (r.muestras, r.frecuencia) + ")"
                           : std::string();
    return entrada + largo + " -> " + salida + ": in peak " + dbfs (r.entrada.pico) + " dBFS, RMS " +
           dbfs (r.entrada.rms()) + " dBFS; out peak " + dbfs (r.salida.pico) + " dBFS, RMS " + dbfs (r.salida.rms()) +
           " dBFS; comp " + comp + "; " + tiempo;
}
} // namespace render
