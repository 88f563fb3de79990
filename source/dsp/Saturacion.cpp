#include "Saturacion.h"

#include <algorithm>

namespace fervox
{
void Saturacion::preparar (double frecuencia, int muestras, double segundosRampa, int factorAlto)
{
    factor = std::max (1, factorAlto);
    rampaDrive.reset (frecuencia, segundosRampa);
    rampaCaracter.reset (frecuencia, segundosRampa);
    driveAlto.assign ((size_t) (muestras * factor), 0.0f);
    caracterAlto.assign ((size_t) (muestras * factor), 0.0f);
}

void Saturacion::fijarObjetivos (float drive, float caracter) noexcept
{
    rampaDrive.setTargetValue (drive);
    rampaCaracter.setTargetValue (caracter);
}

void Saturacion::saturar (const nucleos::Funciones& k, float* const* alto, int canales, int muestras) noexcept
{
    const auto total = (size_t) (muestras * factor);
    if (!rampaDrive.isSmoothing() && !rampaCaracter.isSmoothing())
    {
        const float g = rampaDrive.getTargetValue(), t = 2.0f * rampaCaracter.getTargetValue();
        const auto curva = t <= 1.0f ? k.saturarSuaveCalidoFijo : k.saturarCalidoClipFijo;
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch], (int) total, g, t);
        return;
    }

    // Stepped on local copies, which the compiler keeps in registers: through
    // the members, every store to the rows could alias the ramps' state and
    // each step would wait for a reload from memory.
    auto drive = rampaDrive, caracter = rampaCaracter;
    for (int i = 0; i < muestras; ++i)
    {
        const float g = drive.getNextValue();
        const float t = 2.0f * caracter.getNextValue();
        for (int m = 0; m < factor; ++m)
        {
            driveAlto[(size_t) (i * factor + m)] = g;
            caracterAlto[(size_t) (i * factor + m)] = t;
        }
    }
    rampaDrive = drive;
    rampaCaracter = caracter;

    // The curve's segment is chosen per host sample; it can only change where
    // the character ramp crosses the middle, so whole runs share one kernel.
    for (int desde = 0; desde < muestras;)
    {
        const bool primerSegmento = caracterAlto[(size_t) (desde * factor)] <= 1.0f;
        int hasta = desde + 1;
        while (hasta < muestras && (caracterAlto[(size_t) (hasta * factor)] <= 1.0f) == primerSegmento)
            ++hasta;

        const auto curva = primerSegmento ? k.saturarSuaveCalido : k.saturarCalidoClip;
        const auto m = (size_t) (desde * factor);
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch] + m, driveAlto.data() + m, caracterAlto.data() + m, (hasta - desde) * factor);
        desde = hasta;
    }
}
} // namespace fervox
