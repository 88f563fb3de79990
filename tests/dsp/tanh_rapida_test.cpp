// The saturation loop's kernels against the reference curve: the vector tanh
// against std::tanh over the whole float range, and both curve segments
// against curvaCaracter, for every kernel set this processor can run.

#include "dsp/CurvaCaracter.h"
#include "dsp/Nucleos.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Inputs that matter: zero and its neighbours, the drive range's ends, the
// region where tanh saturates, and values no signal reaches. Lengths are odd
// so every vector loop also runs its tail.
std::vector<float> entradas()
{
    std::vector<float> x { 0.0f,   -0.0f,   1.0e-30f,  -1.0e-30f, FLT_MIN, -FLT_MIN, 1.0e-40f, 1.0e-7f, -3.0e-5f, 0.25f,
                           -0.25f, 0.5493f, 1.0f,      -1.0f,     3.0f,    -3.0f,    8.9f,     9.0f,    -9.1f,    12.0f,
                           31.6f,  -31.6f,  31.62278f, 100.0f,    -1.0e6f, 1.0e30f,  -1.0e30f, FLT_MAX, -FLT_MAX };
    for (float v = -40.0f; v <= 40.0f; v += 0.000731f)
        x.push_back (v);
    for (float v = 1.0e-12f; v < 50.0f; v *= 1.0137f)
    {
        x.push_back (v);
        x.push_back (-v);
    }
    if (x.size() % 2 == 0)
        x.push_back (0.125f);
    return x;
}

TEST (TanhRapida, MatchesStdTanhWithinTwoTenthsOfAMillionthEverywhere)
{
    const auto x = entradas();
    for (const auto* nucleos : fervox::nucleos::comprobables())
    {
        SCOPED_TRACE (nucleos->nombre);
        auto y = x;
        nucleos->tanh (y.data(), (int) y.size());
        float peor = 0.0f, donde = 0.0f;
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float error = std::abs (y[i] - std::tanh (x[i]));
            if (!(error <= peor))
            {
                peor = error;
                donde = x[i];
            }
        }
        EXPECT_LE (peor, 2.0e-7f) << "at x = " << donde;
        EXPECT_EQ (y[0], 0.0f);
    }
}

// Both segments with the drive applied, at blends across the whole range,
// including the breakpoint itself, with g and t changing sample by sample.
TEST (TanhRapida, SegmentsFollowTheCharacterCurve)
{
    const auto x = entradas();
    for (const auto* nucleos : fervox::nucleos::comprobables())
        for (const float c : { 0.0f, 0.12f, 0.2f, 0.43f, 0.5f, 0.5001f, 0.55f, 0.75f, 0.94f, 1.0f })
        {
            SCOPED_TRACE (std::string (nucleos->nombre) + " c = " + std::to_string (c));
            std::vector<float> g (x.size()), t (x.size(), 2.0f * c), y (x.size());
            for (size_t i = 0; i < x.size(); ++i)
            {
                g[i] = 1.0f + (float) (i % 7) * 4.0f;
                y[i] = x[i] / 31.0f;
            }
            const auto saturar = c <= 0.5f ? nucleos->saturarSuaveCalido : nucleos->saturarCalidoClip;
            saturar (y.data(), g.data(), t.data(), (int) y.size());

            float peor = 0.0f;
            for (size_t i = 0; i < x.size(); ++i)
                peor = std::max (peor, std::abs (y[i] - fervox::curvaCaracter (x[i] / 31.0f * g[i], c)));
            EXPECT_LE (peor, 5.0e-7f);
            // Silence stays exactly silence: no DC from the warm shape's offset.
            EXPECT_EQ (y[0], 0.0f);
            EXPECT_EQ (y[1], 0.0f);

            // Held drive and blend: the same numbers as the ramp kernel given
            // arrays of one value, bit for bit, so a ramp that ends mid-block
            // leaves no seam.
            const float gFijo = 5.0f;
            std::vector<float> conRampa (x.size()), fijo (x.size()), gs (x.size(), gFijo);
            for (size_t i = 0; i < x.size(); ++i)
                conRampa[i] = fijo[i] = x[i] / 31.0f;
            saturar (conRampa.data(), gs.data(), t.data(), (int) x.size());
            const auto saturarFijo = c <= 0.5f ? nucleos->saturarSuaveCalidoFijo : nucleos->saturarCalidoClipFijo;
            saturarFijo (fijo.data(), (int) x.size(), gFijo, 2.0f * c);
            EXPECT_EQ (std::memcmp (conRampa.data(), fijo.data(), x.size() * sizeof (float)), 0);
        }
}
} // namespace
