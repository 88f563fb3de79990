/*
 * Chooses kernel tables at run time from what the processor reports. Each table is a
 * function-local static, built on first use and kept until the program ends, so the lists can hold
 * plain pointers and compare them by address.
 */
#include "NucleosInstancia.h"

namespace fervox::nucleos
{
const Funciones& escalares()
{
    static const Funciones tabla = tablaPara<simd::Escalar> ("escalar");
    return tabla;
}

const Funciones& portables()
{
#if FERVOX_SIMD_SSE2
    static const Funciones tabla = tablaPara<simd::Sse2> ("sse2");
    return tabla;
#elif FERVOX_SIMD_NEON
    static const Funciones tabla = tablaPara<simd::Neon> ("neon");
    return tabla;
#else
    return escalares();
#endif
}

#if defined(FERVOX_CON_AVX2)
namespace
{
bool tieneAvx2()
{
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

// The runtime's check also asks the operating system whether it saves the
// 512-bit registers.
bool tieneAvx512()
{
    // The AVX-512 unit is compiled with AVX2 and FMA as well, so its table needs all three.
    return tieneAvx2() && __builtin_cpu_supports ("avx512f");
}
} // namespace
#endif

const std::vector<const Funciones*>& disponibles()
{
    static const std::vector<const Funciones*> lista = []
    {
        std::vector<const Funciones*> l { &portables() };
#if defined(FERVOX_CON_AVX2)
        // Sets are added narrowest first, because mejores() takes the last entry.
        if (tieneAvx2())
            l.push_back (&avx2());
        if (tieneAvx512())
            l.push_back (&avx512());
#endif
        return l;
    }();
    return lista;
}

const std::vector<const Funciones*>& comprobables()
{
    static const std::vector<const Funciones*> lista = []
    {
        auto l = disponibles();
        // Without SSE2 or NEON, portables() returns the escalares() table itself; comparing
        // addresses keeps it from being listed twice.
        if (l.front() != &escalares())
            l.insert (l.begin(), &escalares());
        return l;
    }();
    return lista;
}

const Funciones& mejores()
{
    return *disponibles().back();
}
} // namespace fervox::nucleos
