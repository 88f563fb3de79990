#pragma once

#include "Nucleos.h"
#include "Rampa.h"

#include <vector>

namespace fervox
{
// The character curve over the oversampled signal, with its drive and its
// blend ramping towards their targets once per host sample and holding for
// that sample's oversampled ones. The ramps step once per slice; the curve
// can then run over the same slice at more than one factor, so that two
// oversampled paths being cross-faded hear the very same drive.
class Saturacion
{
public:
    // Sizes the rows for slices of up to `muestras` host samples at up to
    // `factorMaximo` oversampled samples each; the ramps keep their targets
    // and move over `segundosRampa`.
    void preparar (double frecuencia, int muestras, double segundosRampa, int factorMaximo);

    // The drive as a gain, and the character from 0 (soft) to 1 (clipped).
    void fijarObjetivos (float drive, float caracter) noexcept;

    // Steps the ramps over a slice of `muestras` host samples.
    void avanzar (int muestras) noexcept;

    // Saturates each channel's oversampled signal of the slice last stepped,
    // `factor` samples per host sample, in place.
    void aplicar (const nucleos::Funciones& k, float* const* alto, int canales, int muestras, int factor) noexcept;

private:
    Rampa rampaDrive;
    Rampa rampaCaracter;
    bool quieta = true; // both ramps held over the last slice
    float driveQuieto = 0.0f, tQuieto = 0.0f;
    std::vector<float> driveHost;    // the drive gain per host sample, while it moves
    std::vector<float> caracterHost; // 2 x caracter per host sample, while it moves
    std::vector<float> driveAlto;    // the same per oversampled sample
    std::vector<float> caracterAlto;
};
} // namespace fervox
