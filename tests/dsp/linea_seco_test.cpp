// The dry delay line against the plain delay: whatever the slices, each
// channel's delayed slice is its clean input `latencia` samples before,
// silence before the first sample.

#include "Ruido.h"
#include "dsp/LineaSeco.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST (LineaSeco, DelaysEveryChannelByTheLatencyAcrossUnevenSlices)
{
    const struct
    {
        int latencia, preparadas;
        std::vector<int> tramos;
    } casos[] = {
        { 0, 64, { 64, 1, 17 } },                           // no delay: the slice itself
        { 61, 64, { 64, 1, 13, 64, 40 } },                  // the oversampler's latency, longer than some slices
        { 200, 32, { 32, 32, 7, 32, 32, 32, 32, 32, 32 } }, // longer than every slice
    };
    const auto& k = *fervox::nucleos::comprobables().front();
    for (const auto& caso : casos)
    {
        SCOPED_TRACE ("latency " + std::to_string (caso.latencia));
        constexpr int canales = 2;
        fervox::LineaSeco linea;
        linea.preparar (canales, caso.preparadas, caso.latencia);
        ASSERT_EQ (linea.canales(), canales);

        int total = 0;
        for (const int n : caso.tramos)
            total += n;
        const std::vector<float> entrada[canales] = { prueba::ruido (total, 1), prueba::ruido (total, 2) };
        const std::vector<float> caida ((size_t) caso.preparadas, 1.0f);
        int inicio = 0;
        for (const int n : caso.tramos)
        {
            for (int ch = 0; ch < canales; ++ch)
            {
                std::vector<float> x (entrada[ch].begin() + inicio, entrada[ch].begin() + inicio + n);
                linea.entrar (k, ch, x.data(), n, caida.data());
                const float* retrasada = linea.retrasada (ch);
                for (int i = 0; i < n; ++i)
                {
                    const int origen = inicio + i - caso.latencia;
                    ASSERT_EQ (retrasada[i], origen < 0 ? 0.0f : entrada[ch][(size_t) origen]) << inicio + i;
                }
                linea.avanzar (ch, n);
            }
            inicio += n;
        }
    }
}
} // namespace
