// The oversampler on its own: every kernel set against the plain-float one,
// which runs the very filters sample by sample, and the latency it reports.
// (The comparison with the framework's oversampler is in the processor's tests.)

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
std::vector<float> idaYVuelta (const fervox::nucleos::Funciones& k, int canales)
{
    const int bloques[] = { 512, 1, 7, 333, 64, 511, 97, 3 };
    const int maximo = *std::max_element (std::begin (bloques), std::end (bloques));
    constexpr int vueltas = 3;
    fervox::Sobremuestreador s (canales, maximo, k);
    const auto x =
        prueba::ruido (vueltas * canales * std::accumulate (std::begin (bloques), std::end (bloques), 0), 7919);
    auto siguiente = x.begin();
    std::vector<float> salida;
    std::vector<std::vector<float>> bloque ((size_t) canales, std::vector<float> ((size_t) maximo));
    for (int vuelta = 0; vuelta < vueltas; ++vuelta)
        for (const int n : bloques)
        {
            std::vector<const float*> entrada;
            std::vector<float*> destino;
            for (auto& c : bloque)
            {
                std::copy_n (siguiente, n, c.begin());
                siguiente += n;
                entrada.push_back (c.data());
                destino.push_back (c.data());
            }
            float* const* alto = s.subir (entrada.data(), n);
            for (int ch = 0; ch < canales; ++ch)
                for (int i = 0; i < 4 * n; ++i)
                    alto[ch][i] = std::tanh (3.0f * alto[ch][i]);
            s.bajar (destino.data(), n);
            for (const auto& c : bloque)
                salida.insert (salida.end(), c.begin(), c.begin() + n);
        }
    return salida;
}

TEST (Sobremuestreador, EveryKernelSetMatchesThePlainFloatOne)
{
    for (const int canales : { 1, 2 })
    {
        const auto referencia = idaYVuelta (fervox::nucleos::escalares(), canales);
        for (const auto* k : fervox::nucleos::comprobables())
        {
            SCOPED_TRACE (std::string (k->nombre) + ", " + std::to_string (canales) + " ch");
            const auto salida = idaYVuelta (*k, canales);
            ASSERT_EQ (salida.size(), referencia.size());
            float peor = 0.0f;
            for (size_t i = 0; i < salida.size(); ++i)
                peor = std::max (peor, std::abs (salida[i] - referencia[i]));
            EXPECT_LT (peor, tolerancia);
        }
    }
}

// The impulse response's peak lands where the latency says, on both channels.
TEST (Sobremuestreador, ImpulseComesOutAfterTheLatency)
{
    fervox::Sobremuestreador propio (2, 256);
    std::vector<float> izq (256, 0.0f), der (256, 0.0f);
    izq[0] = 1.0f;
    der[10] = -1.0f;
    const float* entrada[] = { izq.data(), der.data() };
    float* salida[] = { izq.data(), der.data() };
    propio.subir (entrada, 256);
    propio.bajar (salida, 256);
    const auto pico = [] (const std::vector<float>& v)
    {
        return (
            int) (std::max_element (v.begin(), v.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }) -
                  v.begin());
    };
    EXPECT_EQ (pico (izq), 61);
    EXPECT_EQ (pico (der), 71);
    // All of the impulse's energy arrives, at unity gain for DC.
    EXPECT_NEAR (std::accumulate (izq.begin(), izq.end(), 0.0f), 1.0f, 1.0e-3f);
    EXPECT_NEAR (std::accumulate (der.begin(), der.end(), 0.0f), -1.0f, 1.0e-3f);
}
} // namespace
