#include "Saturacion.h"

#include <algorithm>

namespace fervox
{
void Saturacion::preparar (double frecuencia, int muestras, double segundosRampa, int factorMaximo)
{
    rampaDrive.reset (frecuencia, segundosRampa);
    rampaCaracter.reset (frecuencia, segundosRampa);
    const auto n = (size_t) std::max (1, muestras);
    driveHost.assign (n, 0.0f);
    caracterHost.assign (n, 0.0f);
    driveAlto.assign (n * (size_t) std::max (1, factorMaximo), 0.0f);
    caracterAlto.assign (n * (size_t) std::max (1, factorMaximo), 0.0f);
    quieta = true;
}

void Saturacion::fijarObjetivos (float drive, float caracter) noexcept
{
    rampaDrive.setTargetValue (drive);
    rampaCaracter.setTargetValue (caracter);
}

void Saturacion::avanzar (int muestras) noexcept
{
    quieta = !rampaDrive.isSmoothing() && !rampaCaracter.isSmoothing();
    if (quieta)
    {
        driveQuieto = rampaDrive.getTargetValue();
        tQuieto = 2.0f * rampaCaracter.getTargetValue();
        return;
    }

    // Stepped on local copies, which the compiler keeps in registers: through
    // the members, every store to the rows could alias the ramps' state and
    // each step would wait for a reload from memory.
    auto drive = rampaDrive, caracter = rampaCaracter;
    for (int i = 0; i < muestras; ++i)
    {
        driveHost[(size_t) i] = drive.getNextValue();
        caracterHost[(size_t) i] = 2.0f * caracter.getNextValue();
    }
    rampaDrive = drive;
    rampaCaracter = caracter;
}

void Saturacion::aplicar (const nucleos::Funciones& k, float* const* alto, int canales, int muestras,
                          int factor) noexcept
{
    if (quieta)
    {
        const auto curva = tQuieto <= 1.0f ? k.saturarSuaveCalidoFijo : k.saturarCalidoClipFijo;
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch], muestras * factor, driveQuieto, tQuieto);
        return;
    }

    const float* drive = driveHost.data();
    const float* caracter = caracterHost.data();
    for (int i = 0; i < muestras; ++i)
        for (int m = 0; m < factor; ++m)
        {
            driveAlto[(size_t) (i * factor + m)] = drive[i];
            caracterAlto[(size_t) (i * factor + m)] = caracter[i];
        }

    // The curve's segment is chosen per host sample; it can only change where
    // the character ramp crosses the middle, so whole runs share one kernel.
    for (int desde = 0; desde < muestras;)
    {
        const bool primerSegmento = caracter[desde] <= 1.0f;
        int hasta = desde + 1;
        while (hasta < muestras && (caracter[hasta] <= 1.0f) == primerSegmento)
            ++hasta;

        const auto curva = primerSegmento ? k.saturarSuaveCalido : k.saturarCalidoClip;
        const auto m = (size_t) (desde * factor);
        for (int ch = 0; ch < canales; ++ch)
            curva (alto[ch] + m, driveAlto.data() + m, caracterAlto.data() + m, (hasta - desde) * factor);
        desde = hasta;
    }
}
} // namespace fervox
