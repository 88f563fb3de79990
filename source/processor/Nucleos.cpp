/*
 * Chooses kernel tables at run time: a list built on first use starts with the portable table,
 * adds the wider sets the processor supports, and its last entry counts as the best.
 */
#include "NucleosInstancia.h"

namespace fervox::nucleos
{
const Funciones& portables()
{
#if FERVOX_SIMD_SSE2
    static const Funciones tabla = tablaPara<simd::Sse2> ("sse2");
#else
    static const Funciones tabla = tablaPara<simd::Escalar> ("escalar");
#endif
    return tabla;
}

namespace
{
bool tieneAvx2()
{
#if defined(FERVOX_CON_AVX2) && (defined(__GNUC__) || defined(__clang__))
    // FMA has its own processor flag, so AVX2 alone does not prove it.
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

// The runtime's check also asks the operating system whether it saves the
// 512-bit registers.
bool tieneAvx512()
{
#if defined(FERVOX_CON_AVX2) && (defined(__GNUC__) || defined(__clang__))
    return tieneAvx2() && __builtin_cpu_supports ("avx512f");
#else
    return false;
#endif
}
} // namespace

const std::vector<const Funciones*>& disponibles()
{
    static const std::vector<const Funciones*> lista = []
    {
        // Needs no check, so the list is never empty and back() in mejores stays valid.
        std::vector<const Funciones*> l { &portables() };
#if defined(FERVOX_CON_AVX2)
        if (tieneAvx2())
            l.push_back (&avx2());
        // Pushed last because mejores goes by position alone.
        if (tieneAvx512())
            l.push_back (&avx512());
#endif
        return l;
    }();
    return lista;
}

const Funciones& mejores()
{
    return *disponibles().back();
}
} // namespace fervox::nucleos
