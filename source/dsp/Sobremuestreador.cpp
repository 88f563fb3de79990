#include "Sobremuestreador.h"

#include "TapsMediaBanda.h"

#include <algorithm>
#include <cstring>

namespace fervox
{
namespace
{
namespace t = tapsmediabanda;

// Each stage's designs, up and down, from the one at twice the host rate.
struct DisenoEtapa
{
    const t::Diseno* subida;
    const t::Diseno* bajada;
};
constexpr DisenoEtapa etapas4x[] = { { &t::subida1, &t::bajada1 }, { &t::subida2, &t::bajada2 } };
constexpr DisenoEtapa etapasCortas[] = {
    { &t::subida1, &t::bajada1 }, { &t::corta4, &t::corta4 },   { &t::corta8, &t::corta8 },
    { &t::corta16, &t::corta16 }, { &t::corta32, &t::corta32 },
};
constexpr int maximoEtapas = (int) std::size (etapasCortas);

constexpr const DisenoEtapa* disenos (int numEtapas)
{
    return numEtapas == 2 ? etapas4x : etapasCortas;
}

// The polyphase form below needs 4k + 3 taps: a zero at every other tap but the centre.
constexpr bool polifasico (const t::Diseno& d)
{
    return d.numero % 4 == 3;
}

// A linear-phase filter of N taps delays by (N - 1) / 2 samples at its rate;
// stage s runs at 2^(s + 1) times the host rate, both ways. What the latency
// asks beyond the filters is the top-rate delay, in top-rate samples.
constexpr int retrasoAltoPara (int numEtapas)
{
    int filtros = 0;
    for (int s = 0; s < numEtapas; ++s)
    {
        const auto& e = disenos (numEtapas)[s];
        filtros += ((e.subida->numero - 1) / 2 + (e.bajada->numero - 1) / 2) << (numEtapas - 1 - s);
    }
    return (Sobremuestreador::latencia << numEtapas) - filtros;
}

constexpr bool cabenTodos()
{
    for (int s = 2; s <= maximoEtapas; ++s)
    {
        if (retrasoAltoPara (s) < 0)
            return false;
        for (int e = 0; e < s; ++e)
            if (!polifasico (*disenos (s)[e].subida) || !polifasico (*disenos (s)[e].bajada))
                return false;
    }
    return true;
}
static_assert (cabenTodos(), "every factor's filters are polyphase half-bands that fit inside the latency");
static_assert ((Sobremuestreador::factorMaximo >> maximoEtapas) == 1, "a stage for each doubling");

// A stored half-band design, folded into pairs; `ganancia` scales the taps
// (2 on the way up, where every other sample is a zero).
template <typename Filtro>
void disenar (Filtro& f, const t::Diseno& diseno, float ganancia)
{
    const float* h = diseno.taps;
    f.p = (diseno.numero + 1) / 4;
    f.pares.resize ((size_t) f.p);
    for (int j = 0; j < f.p; ++j)
        f.pares[(size_t) j] = ganancia * h[2 * j];
    f.centro = ganancia * h[2 * f.p - 1];
}

int etapasPara (int factor)
{
    int s = 2;
    while (s < maximoEtapas && (1 << s) < factor)
        ++s;
    return s;
}
} // namespace

Sobremuestreador::Sobremuestreador (int numCanales, int muestrasMaximas, int factor, const nucleos::Funciones& nucleos)
    : k (nucleos)
    , maximo (std::max (1, muestrasMaximas))
{
    const int numEtapas = etapasPara (factor);
    etapas.resize ((size_t) numEtapas);
    for (int s = 0; s < numEtapas; ++s)
    {
        disenar (etapas[(size_t) s].subida, *disenos (numEtapas)[s].subida, 2.0f);
        disenar (etapas[(size_t) s].bajada, *disenos (numEtapas)[s].bajada, 1.0f);
    }
    retrasoAlto = retrasoAltoPara (numEtapas);

    const auto m = (size_t) maximo;
    canales.resize ((size_t) std::max (1, numCanales));
    for (auto& c : canales)
    {
        c.entrada.resize ((size_t) numEtapas);
        c.pares.resize ((size_t) numEtapas);
        c.impares.resize ((size_t) numEtapas);
        c.medio.resize ((size_t) numEtapas);
        for (size_t s = 0; s < (size_t) numEtapas; ++s)
        {
            const auto& e = etapas[s];
            const size_t aEsteRitmo = m << s; // a block at the stage's input rate on the way up
            c.entrada[s].assign ((size_t) e.subida.historia() + aEsteRitmo, 0.0f);
            c.pares[s].assign ((size_t) e.bajada.historia() + aEsteRitmo, 0.0f);
            c.impares[s].assign ((size_t) e.bajada.p + aEsteRitmo, 0.0f);
            c.medio[s].assign (s > 0 ? aEsteRitmo : 0, 0.0f);
        }
        c.alto.assign ((size_t) retrasoAlto + (m << numEtapas), 0.0f);
        // The stage up writes straight behind the next stage's history.
        for (size_t s = 0; s + 1 < (size_t) numEtapas; ++s)
            c.destinos.push_back (c.entrada[s + 1].data() + etapas[s + 1].subida.historia());
        c.destinos.push_back (c.alto.data() + retrasoAlto);
    }
    for (auto& c : canales)
        punterosAlto.push_back (c.destinos.back());
}

void Sobremuestreador::reiniciar() noexcept
{
    const auto vaciar = [] (std::vector<float>& v) { std::fill (v.begin(), v.end(), 0.0f); };
    for (auto& c : canales)
    {
        for (size_t s = 0; s < etapas.size(); ++s)
        {
            vaciar (c.entrada[s]);
            vaciar (c.pares[s]);
            vaciar (c.impares[s]);
            vaciar (c.medio[s]);
        }
        vaciar (c.alto);
    }
}

// Source and target overlap when n < historia, hence memmove: with historia 5 and n 2, samples 2
// to 6 move to 0 to 4.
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
        std::memcpy (c.entrada[0].data() + etapas[0].subida.historia(), entrada[ch], (size_t) n * sizeof (float));
        for (size_t s = 0; s < etapas.size(); ++s)
        {
            const auto& f = etapas[s].subida;
            const int muestras = n << s;
            k.subir (c.entrada[s].data(), muestras, f.pares.data(), f.p, f.centro, c.destinos[s]);
            retirarHistoria (c.entrada[s], f.historia(), muestras);
        }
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
        const float* x = c.alto.data();
        for (size_t s = etapas.size(); s-- > 0;)
        {
            const auto& f = etapas[s].bajada;
            const int muestras = n << s; // the stage's output
            float* y = s > 0 ? c.medio[s].data() : salida[ch];
            k.separar (x, muestras, c.pares[s].data() + f.historia(), c.impares[s].data() + f.p);
            k.bajar (c.pares[s].data(), c.impares[s].data(), muestras, f.pares.data(), f.p, f.centro, y);
            retirarHistoria (c.pares[s], f.historia(), muestras);
            retirarHistoria (c.impares[s], f.p, muestras);
            x = y;
        }
        retirarHistoria (c.alto, retrasoAlto, n << etapas.size());
    }
}
} // namespace fervox
