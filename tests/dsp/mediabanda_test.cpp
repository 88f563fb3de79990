// The oversampler on its own, at every factor: every kernel set against the
// plain-float one, which runs the very filters sample by sample, the same
// samples whatever the blocks, and an impulse response that is linear phase
// around the latency. (The comparison with the framework's oversampler, and
// the spectra, are in the processor's tests.)

#include "Ruido.h"
#include "dsp/Nucleos.h"
#include "dsp/Sobremuestreador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace
{
constexpr float tolerancia = 1.0e-6f; // -120 dB of full scale

// Noise through both directions, with a bend between them so that the down
// filters see the whole oversampled band, in blocks of odd lengths.
constexpr int factores[] = { 4, 8, 16, 32 };
const std::vector<int> bloquesImpares { 512, 1, 7, 333, 64, 511, 97, 3 };

// Each channel's output after the other's, as one stream.
std::vector<float> idaYVuelta (const fervox::nucleos::Funciones& k, int canales, int factor,
                               const std::vector<int>& bloques = bloquesImpares)
{
    const int maximo = *std::max_element (bloques.begin(), bloques.end());
    constexpr int vueltas = 3;
    const int total = vueltas * std::accumulate (bloques.begin(), bloques.end(), 0);
    fervox::Sobremuestreador s (canales, maximo, factor, k);
    EXPECT_EQ (s.getFactor(), factor);
    std::vector<std::vector<float>> senal;
    for (int ch = 0; ch < canales; ++ch)
        senal.push_back (prueba::ruido (total, 7919 + ch));
    int desde = 0;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta)
        for (const int n : bloques)
        {
            std::vector<float*> bloque;
            for (auto& c : senal)
                bloque.push_back (c.data() + desde);
            float* const* alto = s.subir (bloque.data(), n);
            for (int ch = 0; ch < canales; ++ch)
                for (int i = 0; i < factor * n; ++i)
                    alto[ch][i] = std::tanh (3.0f * alto[ch][i]);
            s.bajar (bloque.data(), n);
            desde += n;
        }
    std::vector<float> salida;
    for (const auto& c : senal)
        salida.insert (salida.end(), c.begin(), c.end());
    return salida;
}

TEST (Sobremuestreador, EveryKernelSetMatchesThePlainFloatOne)
{
    for (const int factor : factores)
        for (const int canales : { 1, 2 })
        {
            const auto referencia = idaYVuelta (fervox::nucleos::escalares(), canales, factor);
            for (const auto* k : fervox::nucleos::comprobables())
            {
                SCOPED_TRACE (std::string (k->nombre) + ", " + std::to_string (canales) + " ch, " +
                              std::to_string (factor) + "x");
                const auto salida = idaYVuelta (*k, canales, factor);
                ASSERT_EQ (salida.size(), referencia.size());
                float peor = 0.0f;
                for (size_t i = 0; i < salida.size(); ++i)
                    peor = std::max (peor, std::abs (salida[i] - referencia[i]));
                EXPECT_LT (peor, tolerancia);
            }
        }
}

// Where the blocks begin and end changes no sample.
TEST (Sobremuestreador, BlocksOfAnyLengthGiveTheSameSamples)
{
    const int total = std::accumulate (bloquesImpares.begin(), bloquesImpares.end(), 0);
    for (const int factor : factores)
    {
        SCOPED_TRACE (std::to_string (factor) + "x");
        const auto& k = fervox::nucleos::mejores();
        const auto enBloques = idaYVuelta (k, 2, factor), deUnaVez = idaYVuelta (k, 2, factor, { total });
        ASSERT_EQ (enBloques.size(), deUnaVez.size());
        float peor = 0.0f;
        for (size_t i = 0; i < enBloques.size(); ++i)
            peor = std::max (peor, std::abs (enBloques[i] - deUnaVez[i]));
        EXPECT_EQ (peor, 0.0f);
    }
}

// The impulse response's peak lands where the latency says, on both channels,
// and the response is symmetric around it: linear phase at every factor.
TEST (Sobremuestreador, ImpulseComesOutAfterTheLatencyLinearPhase)
{
    constexpr int latencia = fervox::Sobremuestreador::latencia;
    for (const int factor : factores)
    {
        SCOPED_TRACE (std::to_string (factor) + "x");
        fervox::Sobremuestreador propio (2, 256, factor);
        std::vector<float> izq (256, 0.0f), der (256, 0.0f);
        izq[0] = 1.0f;
        der[10] = -1.0f;
        const float* entrada[] = { izq.data(), der.data() };
        float* salida[] = { izq.data(), der.data() };
        propio.subir (entrada, 256);
        propio.bajar (salida, 256);
        const auto pico = [] (const std::vector<float>& v)
        {
            return (int) (std::max_element (v.begin(), v.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); }) -
                          v.begin());
        };
        EXPECT_EQ (pico (izq), latencia);
        EXPECT_EQ (pico (der), latencia + 10);
        for (int d = 1; d <= latencia; ++d)
            ASSERT_NEAR (izq[(size_t) (latencia + d)], izq[(size_t) (latencia - d)], 1.0e-7f) << d;
        for (size_t i = 2 * latencia + 1; i < izq.size(); ++i)
            ASSERT_EQ (izq[i], 0.0f) << i;
        // All of the impulse's energy arrives, at unity gain for DC.
        EXPECT_NEAR (std::accumulate (izq.begin(), izq.end(), 0.0f), 1.0f, 1.0e-3f);
        EXPECT_NEAR (std::accumulate (der.begin(), der.end(), 0.0f), -1.0f, 1.0e-3f);
    }
}
} // namespace
