// Compiled with AVX-512 (and AVX2 and FMA) enabled; only reached when the
// processor and the operating system support it.
#include "NucleosInstancia.h"

#if !FERVOX_SIMD_AVX512
#error "This file must be compiled with AVX-512, AVX2 and FMA enabled"
#endif

namespace fervox::nucleos
{
const Funciones& avx512()
{
    static const Funciones tabla = tablaPara<simd::Avx512> ("avx512");
    return tabla;
}
} // namespace fervox::nucleos
