/*
 * Checks the character curve as a function of input x and character c, in three ways: tabulated
 * points compared one by one, a fine sweep of c around 0.5 where two segments meet, and a coarse
 * grid over both arguments held to the family's limits. The tests share no state, so they can run
 * in any order.
 */
#include "dsp/CurvaCaracter.h"

#include <gtest/gtest.h>

#include <cmath>

using fervox::curvaCaracter;

namespace
{
struct PuntoCurva
{
    // A tolerance of 0 demands the exact float, as the clip rows do.
    float x, c, esperado, tolerancia;
};

class CurvaValores : public ::testing::TestWithParam<PuntoCurva>
{
};

TEST_P (CurvaValores, MatchesTheFamilyAtKnownPoints)
{
    const auto p = GetParam();
    EXPECT_NEAR (curvaCaracter (p.x, p.c), p.esperado, p.tolerancia) << "x=" << p.x << " c=" << p.c;
}

// The warm rows agree with tanh(x + 0.25) - tanh(0.25), hence the uneven halves. The 0.75 rows lie
// midway between warm and clip: (0.60336 + 1) / 2 = 0.80168 at x = 1.
INSTANTIATE_TEST_SUITE_P (Curva, CurvaValores,
                          ::testing::Values (
                              // soft: tanh
                              PuntoCurva { 1.0f, 0.0f, 0.76159f, 1e-5f }, PuntoCurva { -3.0f, 0.0f, -0.99505f, 1e-5f },
                              // clip
                              PuntoCurva { 0.5f, 1.0f, 0.5f, 0.0f }, PuntoCurva { 3.0f, 1.0f, 1.0f, 0.0f },
                              PuntoCurva { -3.0f, 1.0f, -1.0f, 0.0f },
                              // warm alone: the negative half is louder
                              PuntoCurva { 1.0f, 0.5f, 0.60336f, 1e-5f }, PuntoCurva { -1.0f, 0.5f, -0.88007f, 1e-5f },
                              // "Duro"
                              PuntoCurva { 1.0f, 0.75f, 0.80168f, 1e-5f },
                              PuntoCurva { -1.0f, 0.75f, -0.94003f, 1e-5f },
                              // silence stays silence everywhere on the family
                              PuntoCurva { 0.0f, 0.0f, 0.0f, 1e-7f }, PuntoCurva { 0.0f, 0.25f, 0.0f, 1e-7f },
                              PuntoCurva { 0.0f, 0.5f, 0.0f, 1e-7f }, PuntoCurva { 0.0f, 0.75f, 0.0f, 1e-7f },
                              PuntoCurva { 0.0f, 1.0f, 0.0f, 1e-7f },
                              // the warm shape's asymptotes
                              PuntoCurva { 40.0f, 0.5f, 0.75508134f, 1e-6f },
                              PuntoCurva { -40.0f, 0.5f, -1.24491866f, 1e-6f }));

TEST (Curva, IsContinuousAcrossTheBreakpoint)
{
    // Both segments give the warm shape at c = 0.5; a sweep shows no step there.
    for (float x : { -20.0f, -1.0f, -0.3f, 0.1f, 0.7f, 2.0f, 31.6f })
    {
        float anterior = curvaCaracter (x, 0.49f);
        // Steps of about a millionth keep the curve's own slope in c far below the 1e-4 limit, so
        // only a jump can fail.
        for (float c = 0.49f; c <= 0.51f; c = std::nextafter (c, 1.0f) + 1e-6f)
        {
            const float actual = curvaCaracter (x, c);
            EXPECT_NEAR (actual, anterior, 1e-4f) << "x=" << x << " c=" << c;
            anterior = actual;
        }
        // The sweep may step over 0.5 itself, so the two adjacent floats at the join are compared
        // directly, with a tighter limit.
        EXPECT_NEAR (curvaCaracter (x, std::nextafter (0.5f, 1.0f)), curvaCaracter (x, 0.5f), 1e-6f);
    }
}

TEST (Curva, StaysWithinTheFamilysBounds)
{
    for (float c = 0.0f; c <= 1.0f; c += 0.05f)
        for (float x = -32.0f; x <= 32.0f; x += 0.25f)
        {
            const float y = curvaCaracter (x, c);
            // The floor is the warm shape's negative asymptote and the ceiling is the clip's, each
            // with a margin for rounding.
            EXPECT_GE (y, -1.24491866f - 1e-6f);
            EXPECT_LE (y, 1.0f + 1e-6f);
        }
}
} // namespace
