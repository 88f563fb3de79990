#pragma once

// A very small vector layer for the audio kernels. Each type offers the same
// few operations, so a kernel written once as a template runs as plain floats
// (any processor), as SSE2 (every x86-64), as NEON (every arm64), or as AVX2
// with FMA or AVX-512 (only where a translation unit is compiled for it and
// the processor says it has it).
//
// Everything here is forced inline: the AVX2 kernels live in their own
// translation unit, and an out-of-line copy of a shared helper compiled there
// must never be the one an SSE2 caller ends up running.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define FERVOX_SIMD_SSE2 1
#endif

#if defined(__aarch64__) || defined(_M_ARM64)
#include <arm_neon.h>
#define FERVOX_SIMD_NEON 1
#endif

#if defined(__AVX2__) && defined(__FMA__)
// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector and
// its flow analysis can report that as uninitialised once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#define FERVOX_SIMD_AVX2 1
#endif

#if defined(__AVX512F__) && FERVOX_SIMD_AVX2
#define FERVOX_SIMD_AVX512 1
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#define FERVOX_EN_LINEA __forceinline
#else
#define FERVOX_EN_LINEA inline __attribute__ ((always_inline))
#endif

namespace fervox::simd
{
// One float: the fallback on every processor, and the tails of the vector loops.
struct Escalar
{
    static constexpr int ancho = 1;
    static constexpr bool conFma = false; // whether std::fma is one instruction here
    float v;

    static FERVOX_EN_LINEA Escalar cargar (const float* p) noexcept { return { *p }; }
    FERVOX_EN_LINEA void guardar (float* p) const noexcept { *p = v; }
    // x in every lane.
    static FERVOX_EN_LINEA Escalar todos (float x) noexcept { return { x }; }

    friend FERVOX_EN_LINEA Escalar operator+ (Escalar a, Escalar b) noexcept { return { a.v + b.v }; }
    friend FERVOX_EN_LINEA Escalar operator- (Escalar a, Escalar b) noexcept { return { a.v - b.v }; }
    friend FERVOX_EN_LINEA Escalar operator* (Escalar a, Escalar b) noexcept { return { a.v * b.v }; }
    friend FERVOX_EN_LINEA Escalar operator/ (Escalar a, Escalar b) noexcept { return { a.v / b.v }; }

    // a * b + c, rounded twice: the same as the expression written out, on every
    // instruction set, so the filters give the same sums as plain C++ does.
    static FERVOX_EN_LINEA Escalar mulSuma (Escalar a, Escalar b, Escalar c) noexcept { return { a.v * b.v + c.v }; }
    // a * b + c, fused where the instruction set has it (approximations only).
    static FERVOX_EN_LINEA Escalar fusionada (Escalar a, Escalar b, Escalar c) noexcept { return mulSuma (a, b, c); }
    static FERVOX_EN_LINEA Escalar raiz (Escalar a) noexcept { return { std::sqrt (a.v) }; }
    static FERVOX_EN_LINEA Escalar minimo (Escalar a, Escalar b) noexcept { return { b.v < a.v ? b.v : a.v }; }
    static FERVOX_EN_LINEA Escalar maximo (Escalar a, Escalar b) noexcept { return { b.v > a.v ? b.v : a.v }; }

    static FERVOX_EN_LINEA std::uint32_t bits (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }
    static FERVOX_EN_LINEA float flotante (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    static FERVOX_EN_LINEA Escalar abs (Escalar a) noexcept { return { flotante (bits (a.v) & 0x7fffffffu) }; }
    // The float whose bits are a's shifted up into the exponent field: for a
    // float whose low mantissa bits hold a whole e in [1, 255), that is 2^(e - 127).
    static FERVOX_EN_LINEA Escalar alExponente (Escalar a) noexcept { return { flotante (bits (a.v) << 23) }; }

    // The last lane.
    static FERVOX_EN_LINEA float ultimo (Escalar a) noexcept { return a.v; }
    // The stream one sample back: anterior's last lane, then actual's lanes
    // but its last.
    static FERVOX_EN_LINEA Escalar unoAtras (Escalar, Escalar anterior) noexcept { return anterior; }
    // Lane k gets lane k - m, for m a power of two below the width; the first
    // m lanes get some lane of a (the caller gives them a weight of 0).
    static FERVOX_EN_LINEA Escalar atras (Escalar a, int) noexcept { return a; }
    // a where it is finite, 0 where it is infinite or NaN: a test of the
    // exponent bits, which no optimisation of float arithmetic can remove.
    static FERVOX_EN_LINEA Escalar soloFinitos (Escalar a) noexcept
    {
        return (bits (a.v) & 0x7f800000u) == 0x7f800000u ? Escalar { 0.0f } : a;
    }

    // pares[k] = x[2k], impares[k] = x[2k + 1], for `ancho` pairs.
    static FERVOX_EN_LINEA void separar (const float* x, Escalar& pares, Escalar& impares) noexcept
    {
        pares.v = x[0];
        impares.v = x[1];
    }
    // The inverse: y[2k] = pares[k], y[2k + 1] = impares[k].
    static FERVOX_EN_LINEA void intercalar (Escalar pares, Escalar impares, float* y) noexcept
    {
        y[0] = pares.v;
        y[1] = impares.v;
    }
};

#if FERVOX_SIMD_SSE2
struct Sse2
{
    static constexpr int ancho = 4;
    static constexpr bool conFma = false;
    __m128 v;

    static FERVOX_EN_LINEA Sse2 cargar (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    FERVOX_EN_LINEA void guardar (float* p) const noexcept { _mm_storeu_ps (p, v); }
    static FERVOX_EN_LINEA Sse2 todos (float x) noexcept { return { _mm_set1_ps (x) }; }

    friend FERVOX_EN_LINEA Sse2 operator+ (Sse2 a, Sse2 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Sse2 operator- (Sse2 a, Sse2 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Sse2 operator* (Sse2 a, Sse2 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Sse2 operator/ (Sse2 a, Sse2 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA Sse2 mulSuma (Sse2 a, Sse2 b, Sse2 c) noexcept
    {
        return { _mm_add_ps (_mm_mul_ps (a.v, b.v), c.v) };
    }
    static FERVOX_EN_LINEA Sse2 fusionada (Sse2 a, Sse2 b, Sse2 c) noexcept { return mulSuma (a, b, c); }
    static FERVOX_EN_LINEA Sse2 raiz (Sse2 a) noexcept { return { _mm_sqrt_ps (a.v) }; }
    static FERVOX_EN_LINEA Sse2 minimo (Sse2 a, Sse2 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
    static FERVOX_EN_LINEA Sse2 maximo (Sse2 a, Sse2 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA Sse2 abs (Sse2 a) noexcept
    {
        return { _mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) };
    }
    static FERVOX_EN_LINEA Sse2 alExponente (Sse2 a) noexcept
    {
        return { _mm_castsi128_ps (_mm_slli_epi32 (_mm_castps_si128 (a.v), 23)) };
    }

    static FERVOX_EN_LINEA float ultimo (Sse2 a) noexcept
    {
        return _mm_cvtss_f32 (_mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 3, 3, 3)));
    }
    static FERVOX_EN_LINEA Sse2 atras (Sse2 a, int m) noexcept
    {
        return { m == 1 ? _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 1, 0, 0))
                        : _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (1, 0, 0, 0)) };
    }
    static FERVOX_EN_LINEA Sse2 unoAtras (Sse2 actual, Sse2 anterior) noexcept
    {
        // [anterior3, anterior3, actual0, actual0], then [that0, that2, actual1, actual2].
        const __m128 t = _mm_shuffle_ps (anterior.v, actual.v, _MM_SHUFFLE (0, 0, 3, 3));
        return { _mm_shuffle_ps (t, actual.v, _MM_SHUFFLE (2, 1, 2, 0)) };
    }
    static FERVOX_EN_LINEA Sse2 soloFinitos (Sse2 a) noexcept
    {
        const __m128i exponente = _mm_set1_epi32 (0x7f800000);
        const __m128i infONan = _mm_cmpeq_epi32 (_mm_and_si128 (_mm_castps_si128 (a.v), exponente), exponente);
        return { _mm_andnot_ps (_mm_castsi128_ps (infONan), a.v) };
    }

    static FERVOX_EN_LINEA void separar (const float* x, Sse2& pares, Sse2& impares) noexcept
    {
        const __m128 a = _mm_loadu_ps (x), b = _mm_loadu_ps (x + 4);
        pares.v = _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0));
        impares.v = _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1));
    }
    static FERVOX_EN_LINEA void intercalar (Sse2 pares, Sse2 impares, float* y) noexcept
    {
        _mm_storeu_ps (y, _mm_unpacklo_ps (pares.v, impares.v));
        _mm_storeu_ps (y + 4, _mm_unpackhi_ps (pares.v, impares.v));
    }
};
#endif

#if FERVOX_SIMD_NEON
// Four lanes of Advanced SIMD, which every arm64 processor has. Minimum and
// maximum are a comparison and a select, as SSE2's are, so that a NaN or a
// signed zero comes out of them the same way on both.
struct Neon
{
    static constexpr int ancho = 4;
    static constexpr bool conFma = true;
    float32x4_t v;

    static FERVOX_EN_LINEA Neon cargar (const float* p) noexcept { return { vld1q_f32 (p) }; }
    FERVOX_EN_LINEA void guardar (float* p) const noexcept { vst1q_f32 (p, v); }
    static FERVOX_EN_LINEA Neon todos (float x) noexcept { return { vdupq_n_f32 (x) }; }

    friend FERVOX_EN_LINEA Neon operator+ (Neon a, Neon b) noexcept { return { vaddq_f32 (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Neon operator- (Neon a, Neon b) noexcept { return { vsubq_f32 (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Neon operator* (Neon a, Neon b) noexcept { return { vmulq_f32 (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Neon operator/ (Neon a, Neon b) noexcept { return { vdivq_f32 (a.v, b.v) }; }

    // The compiler lowers these intrinsics to plain float arithmetic, so only
    // the project-wide -ffp-contract=off keeps this a multiply and then an add.
    static FERVOX_EN_LINEA Neon mulSuma (Neon a, Neon b, Neon c) noexcept
    {
        return { vaddq_f32 (vmulq_f32 (a.v, b.v), c.v) };
    }
    static FERVOX_EN_LINEA Neon fusionada (Neon a, Neon b, Neon c) noexcept { return { vfmaq_f32 (c.v, a.v, b.v) }; }
    static FERVOX_EN_LINEA Neon raiz (Neon a) noexcept { return { vsqrtq_f32 (a.v) }; }
    static FERVOX_EN_LINEA Neon minimo (Neon a, Neon b) noexcept
    {
        return { vbslq_f32 (vcltq_f32 (a.v, b.v), a.v, b.v) };
    }
    static FERVOX_EN_LINEA Neon maximo (Neon a, Neon b) noexcept
    {
        return { vbslq_f32 (vcgtq_f32 (a.v, b.v), a.v, b.v) };
    }

    static FERVOX_EN_LINEA uint32x4_t enteros (float32x4_t a) noexcept { return vreinterpretq_u32_f32 (a); }
    static FERVOX_EN_LINEA Neon abs (Neon a) noexcept { return { vabsq_f32 (a.v) }; }
    static FERVOX_EN_LINEA Neon alExponente (Neon a) noexcept
    {
        return { vreinterpretq_f32_u32 (vshlq_n_u32 (enteros (a.v), 23)) };
    }

    static FERVOX_EN_LINEA float ultimo (Neon a) noexcept { return vgetq_lane_f32 (a.v, 3); }
    static FERVOX_EN_LINEA Neon atras (Neon a, int m) noexcept
    {
        // The lanes shifted in are copies of lane 0, as SSE2's shuffles give.
        const float32x4_t primero = vdupq_laneq_f32 (a.v, 0);
        return { m == 1 ? vextq_f32 (primero, a.v, 3) : vextq_f32 (primero, a.v, 2) };
    }
    static FERVOX_EN_LINEA Neon unoAtras (Neon actual, Neon anterior) noexcept
    {
        return { vextq_f32 (anterior.v, actual.v, 3) };
    }
    static FERVOX_EN_LINEA Neon soloFinitos (Neon a) noexcept
    {
        const uint32x4_t exponente = vdupq_n_u32 (0x7f800000u);
        const uint32x4_t infONan = vceqq_u32 (vandq_u32 (enteros (a.v), exponente), exponente);
        return { vreinterpretq_f32_u32 (vbicq_u32 (enteros (a.v), infONan)) };
    }

    static FERVOX_EN_LINEA void separar (const float* x, Neon& pares, Neon& impares) noexcept
    {
        const float32x4x2_t par = vld2q_f32 (x);
        pares.v = par.val[0];
        impares.v = par.val[1];
    }
    static FERVOX_EN_LINEA void intercalar (Neon pares, Neon impares, float* y) noexcept
    {
        vst2q_f32 (y, float32x4x2_t { { pares.v, impares.v } });
    }
};
#endif

#if FERVOX_SIMD_AVX2
struct Avx2
{
    static constexpr int ancho = 8;
    static constexpr bool conFma = true;
    __m256 v;

    static FERVOX_EN_LINEA Avx2 cargar (const float* p) noexcept { return { _mm256_loadu_ps (p) }; }
    FERVOX_EN_LINEA void guardar (float* p) const noexcept { _mm256_storeu_ps (p, v); }
    static FERVOX_EN_LINEA Avx2 todos (float x) noexcept { return { _mm256_set1_ps (x) }; }

    friend FERVOX_EN_LINEA Avx2 operator+ (Avx2 a, Avx2 b) noexcept { return { _mm256_add_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx2 operator- (Avx2 a, Avx2 b) noexcept { return { _mm256_sub_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx2 operator* (Avx2 a, Avx2 b) noexcept { return { _mm256_mul_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx2 operator/ (Avx2 a, Avx2 b) noexcept { return { _mm256_div_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA Avx2 mulSuma (Avx2 a, Avx2 b, Avx2 c) noexcept
    {
        return { _mm256_add_ps (_mm256_mul_ps (a.v, b.v), c.v) };
    }
    static FERVOX_EN_LINEA Avx2 fusionada (Avx2 a, Avx2 b, Avx2 c) noexcept
    {
        return { _mm256_fmadd_ps (a.v, b.v, c.v) };
    }
    static FERVOX_EN_LINEA Avx2 raiz (Avx2 a) noexcept { return { _mm256_sqrt_ps (a.v) }; }
    static FERVOX_EN_LINEA Avx2 minimo (Avx2 a, Avx2 b) noexcept { return { _mm256_min_ps (a.v, b.v) }; }
    static FERVOX_EN_LINEA Avx2 maximo (Avx2 a, Avx2 b) noexcept { return { _mm256_max_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA Avx2 abs (Avx2 a) noexcept
    {
        return { _mm256_and_ps (a.v, _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff))) };
    }
    static FERVOX_EN_LINEA Avx2 alExponente (Avx2 a) noexcept
    {
        return { _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_castps_si256 (a.v), 23)) };
    }

    static FERVOX_EN_LINEA float ultimo (Avx2 a) noexcept
    {
        const __m128 alto = _mm256_extractf128_ps (a.v, 1);
        return _mm_cvtss_f32 (_mm_shuffle_ps (alto, alto, _MM_SHUFFLE (3, 3, 3, 3)));
    }
    static FERVOX_EN_LINEA Avx2 atras (Avx2 a, int m) noexcept
    {
        const __m256i indices = m == 1   ? _mm256_setr_epi32 (0, 0, 1, 2, 3, 4, 5, 6)
                                : m == 2 ? _mm256_setr_epi32 (0, 0, 0, 1, 2, 3, 4, 5)
                                         : _mm256_setr_epi32 (0, 0, 0, 0, 0, 1, 2, 3);
        return { _mm256_permutevar8x32_ps (a.v, indices) };
    }
    static FERVOX_EN_LINEA Avx2 unoAtras (Avx2 actual, Avx2 anterior) noexcept
    {
        const __m256i giro = _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6);
        return { _mm256_blend_ps (_mm256_permutevar8x32_ps (actual.v, giro),
                                  _mm256_permutevar8x32_ps (anterior.v, giro), 0x01) };
    }
    static FERVOX_EN_LINEA Avx2 soloFinitos (Avx2 a) noexcept
    {
        const __m256i exponente = _mm256_set1_epi32 (0x7f800000);
        const __m256i infONan = _mm256_cmpeq_epi32 (_mm256_and_si256 (_mm256_castps_si256 (a.v), exponente), exponente);
        return { _mm256_andnot_ps (_mm256_castsi256_ps (infONan), a.v) };
    }

    static FERVOX_EN_LINEA void separar (const float* x, Avx2& pares, Avx2& impares) noexcept
    {
        const __m256 a = _mm256_loadu_ps (x), b = _mm256_loadu_ps (x + 8);
        const __m256 bajos = _mm256_permute2f128_ps (a, b, 0x20), altos = _mm256_permute2f128_ps (a, b, 0x31);
        pares.v = _mm256_shuffle_ps (bajos, altos, _MM_SHUFFLE (2, 0, 2, 0));
        impares.v = _mm256_shuffle_ps (bajos, altos, _MM_SHUFFLE (3, 1, 3, 1));
    }
    static FERVOX_EN_LINEA void intercalar (Avx2 pares, Avx2 impares, float* y) noexcept
    {
        const __m256 bajos = _mm256_unpacklo_ps (pares.v, impares.v), altos = _mm256_unpackhi_ps (pares.v, impares.v);
        _mm256_storeu_ps (y, _mm256_permute2f128_ps (bajos, altos, 0x20));
        _mm256_storeu_ps (y + 8, _mm256_permute2f128_ps (bajos, altos, 0x31));
    }
};
#endif
#if FERVOX_SIMD_AVX512
// Sixteen lanes. Only AVX-512 Foundation: the float logic of the DQ extension
// is done on the integer side.
struct Avx512
{
    static constexpr int ancho = 16;
    static constexpr bool conFma = true;
    __m512 v;

    static FERVOX_EN_LINEA Avx512 cargar (const float* p) noexcept { return { _mm512_loadu_ps (p) }; }
    FERVOX_EN_LINEA void guardar (float* p) const noexcept { _mm512_storeu_ps (p, v); }
    static FERVOX_EN_LINEA Avx512 todos (float x) noexcept { return { _mm512_set1_ps (x) }; }

    friend FERVOX_EN_LINEA Avx512 operator+ (Avx512 a, Avx512 b) noexcept { return { _mm512_add_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx512 operator- (Avx512 a, Avx512 b) noexcept { return { _mm512_sub_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx512 operator* (Avx512 a, Avx512 b) noexcept { return { _mm512_mul_ps (a.v, b.v) }; }
    friend FERVOX_EN_LINEA Avx512 operator/ (Avx512 a, Avx512 b) noexcept { return { _mm512_div_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA Avx512 mulSuma (Avx512 a, Avx512 b, Avx512 c) noexcept
    {
        return { _mm512_add_ps (_mm512_mul_ps (a.v, b.v), c.v) };
    }
    static FERVOX_EN_LINEA Avx512 fusionada (Avx512 a, Avx512 b, Avx512 c) noexcept
    {
        return { _mm512_fmadd_ps (a.v, b.v, c.v) };
    }
    static FERVOX_EN_LINEA Avx512 raiz (Avx512 a) noexcept { return { _mm512_sqrt_ps (a.v) }; }
    static FERVOX_EN_LINEA Avx512 minimo (Avx512 a, Avx512 b) noexcept { return { _mm512_min_ps (a.v, b.v) }; }
    static FERVOX_EN_LINEA Avx512 maximo (Avx512 a, Avx512 b) noexcept { return { _mm512_max_ps (a.v, b.v) }; }

    static FERVOX_EN_LINEA __m512i enteros (__m512 a) noexcept { return _mm512_castps_si512 (a); }
    static FERVOX_EN_LINEA Avx512 abs (Avx512 a) noexcept
    {
        return { _mm512_castsi512_ps (_mm512_and_epi32 (enteros (a.v), _mm512_set1_epi32 (0x7fffffff))) };
    }
    static FERVOX_EN_LINEA Avx512 alExponente (Avx512 a) noexcept
    {
        return { _mm512_castsi512_ps (_mm512_slli_epi32 (enteros (a.v), 23)) };
    }
    static FERVOX_EN_LINEA float ultimo (Avx512 a) noexcept
    {
        const __m128 alto = _mm512_extractf32x4_ps (a.v, 3);
        return _mm_cvtss_f32 (_mm_shuffle_ps (alto, alto, _MM_SHUFFLE (3, 3, 3, 3)));
    }
    static FERVOX_EN_LINEA Avx512 atras (Avx512 a, int m) noexcept
    {
        const __m512i desde = _mm512_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m512i indices =
            _mm512_max_epi32 (_mm512_sub_epi32 (desde, _mm512_set1_epi32 (m)), _mm512_setzero_si512());
        return { _mm512_permutexvar_ps (indices, a.v) };
    }
    static FERVOX_EN_LINEA Avx512 unoAtras (Avx512 actual, Avx512 anterior) noexcept
    {
        const __m512i indices = _mm512_setr_epi32 (31, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
        return { _mm512_permutex2var_ps (actual.v, indices, anterior.v) };
    }
    static FERVOX_EN_LINEA Avx512 soloFinitos (Avx512 a) noexcept
    {
        // One fix-up by class: a nibble per class (QNaN, SNaN, 0, 1, -inf,
        // +inf, negative, positive), 8 for +0 and 1 for the value itself.
        constexpr int clases = 0x11881188;
        return { _mm512_fixupimm_ps (a.v, a.v, _mm512_set1_epi32 (clases), 0) };
    }

    static FERVOX_EN_LINEA void separar (const float* x, Avx512& pares, Avx512& impares) noexcept
    {
        const __m512 a = _mm512_loadu_ps (x), b = _mm512_loadu_ps (x + 16);
        const __m512i indicesPares = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const __m512i indicesImpares = _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        pares.v = _mm512_permutex2var_ps (a, indicesPares, b);
        impares.v = _mm512_permutex2var_ps (a, indicesImpares, b);
    }
    static FERVOX_EN_LINEA void intercalar (Avx512 pares, Avx512 impares, float* y) noexcept
    {
        const __m512i bajos = _mm512_setr_epi32 (0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const __m512i altos = _mm512_setr_epi32 (8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        _mm512_storeu_ps (y, _mm512_permutex2var_ps (pares.v, bajos, impares.v));
        _mm512_storeu_ps (y + 16, _mm512_permutex2var_ps (pares.v, altos, impares.v));
    }
};
#endif
} // namespace fervox::simd
