// Compiled with AVX2 and FMA enabled; only reached when the processor has them.
#include "NucleosInstancia.h"

#if !FERVOX_SIMD_AVX2
#error "This file must be compiled with AVX2 and FMA enabled"
#endif

namespace fervox::nucleos
{
const Funciones& avx2()
{
    static const Funciones tabla = tablaPara<simd::Avx2> ("avx2");
    return tabla;
}
} // namespace fervox::nucleos
