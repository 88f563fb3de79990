#pragma once

#include "Nucleos.h"
#include "Rampa.h"

#include <vector>

namespace fervox
{
// The character curve over the oversampled signal, with its drive and its
// blend ramping towards their targets once per host sample and holding for
// that sample's oversampled ones.
class Saturacion
{
public:
    // Sizes the rows for slices of up to `muestras` host samples at `factor`
    // oversampled samples each; the ramps keep their targets and move over
    // `segundosRampa`.
    void preparar (double frecuencia, int muestras, double segundosRampa, int factor);

    // The drive as a gain, and the character from 0 (soft) to 1 (clipped).
    void fijarObjetivos (float drive, float caracter) noexcept;

    // Saturates each channel's `muestras` host samples of oversampled signal in place.
    void saturar (const nucleos::Funciones& k, float* const* alto, int canales, int muestras) noexcept;

private:
    int factor = 1;
    Rampa rampaDrive;
    Rampa rampaCaracter;
    std::vector<float> driveAlto;    // the drive gain per oversampled sample
    std::vector<float> caracterAlto; // 2 x caracter per oversampled sample
};
} // namespace fervox
