#include "Sobremuestreador.h"

#include "TapsMediaBanda.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fervox
{
namespace
{
// The polyphase form below needs 4k + 3 taps: a zero at every other tap but the centre.
static_assert (tapsmediabanda::subida1.numero % 4 == 3 && tapsmediabanda::bajada1.numero % 4 == 3 &&
               tapsmediabanda::subida2.numero % 4 == 3 && tapsmediabanda::bajada2.numero % 4 == 3);

// A stored half-band design, folded into pairs; `ganancia` scales the taps
// (2 on the way up, where every other sample is a zero).
template <typename Filtro>
void disenar (Filtro& f, const tapsmediabanda::Diseno& diseno, float ganancia)
{
    const float* h = diseno.taps;
    f.p = (diseno.numero + 1) / 4;
    f.pares.resize ((size_t) f.p);
    for (int j = 0; j < f.p; ++j)
        f.pares[(size_t) j] = ganancia * h[2 * j];
    f.centro = ganancia * h[2 * f.p - 1];
}

// A linear-phase filter of N taps delays by (N - 1) / 2 samples at its rate;
// the first stage runs at 2x, the second at 4x. What the latency asks beyond
// the four is the top-rate delay.
constexpr int retardo (const tapsmediabanda::Diseno& d)
{
    return (d.numero - 1) / 2;
}
constexpr int retrasoAlto = Sobremuestreador::latencia * Sobremuestreador::factor -
                            (2 * (retardo (tapsmediabanda::subida1) + retardo (tapsmediabanda::bajada1)) +
                             retardo (tapsmediabanda::subida2) + retardo (tapsmediabanda::bajada2));
static_assert (retrasoAlto >= 0, "the filters must fit inside the latency");
} // namespace

Sobremuestreador::Sobremuestreador (int numCanales, int muestrasMaximas, const nucleos::Funciones& nucleos)
    : k (nucleos)
    , maximo (std::max (1, muestrasMaximas))
{
    disenar (subida1, tapsmediabanda::subida1, 2.0f);
    disenar (bajada1, tapsmediabanda::bajada1, 1.0f);
    disenar (subida2, tapsmediabanda::subida2, 2.0f);
    disenar (bajada2, tapsmediabanda::bajada2, 1.0f);

    const auto m = (size_t) maximo;
    canales.resize ((size_t) std::max (1, numCanales));
    for (auto& c : canales)
    {
        c.entrada1.assign ((size_t) subida1.historia() + m, 0.0f);
        c.entrada2.assign ((size_t) subida2.historia() + 2 * m, 0.0f);
        c.alto.assign ((size_t) retrasoAlto + 4 * m, 0.0f);
        c.pares2.assign ((size_t) bajada2.historia() + 2 * m, 0.0f);
        c.impares2.assign ((size_t) bajada2.p + 2 * m, 0.0f);
        c.medio.assign (2 * m, 0.0f);
        c.pares1.assign ((size_t) bajada1.historia() + m, 0.0f);
        c.impares1.assign ((size_t) bajada1.p + m, 0.0f);
    }
    for (auto& c : canales)
        punterosAlto.push_back (c.alto.data() + retrasoAlto);
}

void Sobremuestreador::reiniciar() noexcept
{
    for (auto& c : canales)
    {
        for (auto* v : { &c.entrada1, &c.entrada2, &c.alto, &c.pares2, &c.impares2, &c.medio, &c.pares1, &c.impares1 })
            std::fill (v->begin(), v->end(), 0.0f);
    }
}

void Sobremuestreador::retirarHistoria (std::vector<float>& linea, int historia, int n) noexcept
{
    std::memmove (linea.data(), linea.data() + n, (size_t) historia * sizeof (float));
}

float* const* Sobremuestreador::subir (const float* const* entrada, int n) noexcept
{
    n = std::clamp (n, 0, maximo);
    for (size_t ch = 0; ch < canales.size(); ++ch)
    {
        auto& c = canales[ch];
        float* nuevas1 = c.entrada1.data() + subida1.historia();
        std::memcpy (nuevas1, entrada[ch], (size_t) n * sizeof (float));

        // The first stage writes straight behind the second stage's history.
        k.subir (c.entrada1.data(), n, subida1.pares.data(), subida1.p, subida1.centro,
                 c.entrada2.data() + subida2.historia());
        k.subir (c.entrada2.data(), 2 * n, subida2.pares.data(), subida2.p, subida2.centro,
                 c.alto.data() + retrasoAlto);

        retirarHistoria (c.entrada1, subida1.historia(), n);
        retirarHistoria (c.entrada2, subida2.historia(), 2 * n);
    }
    return punterosAlto.data();
}

void Sobremuestreador::bajar (float* const* salida, int n) noexcept
{
    n = std::clamp (n, 0, maximo);
    for (size_t ch = 0; ch < canales.size(); ++ch)
    {
        auto& c = canales[ch];
        // The way down starts `retrasoAlto` samples back: the delay's history
        // and the block's first samples, the rest kept for the next block.
        k.separar (c.alto.data(), 2 * n, c.pares2.data() + bajada2.historia(), c.impares2.data() + bajada2.p);
        k.bajar (c.pares2.data(), c.impares2.data(), 2 * n, bajada2.pares.data(), bajada2.p, bajada2.centro,
                 c.medio.data());
        k.separar (c.medio.data(), n, c.pares1.data() + bajada1.historia(), c.impares1.data() + bajada1.p);
        k.bajar (c.pares1.data(), c.impares1.data(), n, bajada1.pares.data(), bajada1.p, bajada1.centro, salida[ch]);

        retirarHistoria (c.alto, retrasoAlto, 4 * n);
        retirarHistoria (c.pares2, bajada2.historia(), 2 * n);
        retirarHistoria (c.impares2, bajada2.p, 2 * n);
        retirarHistoria (c.pares1, bajada1.historia(), n);
        retirarHistoria (c.impares1, bajada1.p, n);
    }
}
} // namespace fervox
