#include "engine/maths/SineLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

namespace {

// The C library's single-precision sine works in double precision: it reduces x by a multiple n of
// pi/2 (from a rounded product below 120, from 192 bits of 4/pi above), then takes a polynomial of
// the remainder r, the sine's for even n and the cosine's for odd n, and rounds the result to
// float. Its FMA build fuses every product with the sum that follows it; the constants below are
// its own, and each lane takes its steps in its order.
constexpr double kHalfPiInverse = 0x1.45f306dc9c883p+23;   // 2^24 / (pi / 2)
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPiOver2To63 = 0x1.921fb54442d18p-62;     // pi / 2^63
constexpr double kCos0 = 1.0;
constexpr double kCos1 = -0x1.ffffffd0c621cp-2;
constexpr double kCos2 = 0x1.55553e1068f19p-5;
constexpr double kCos3 = -0x1.6c087e89a359dp-10;
constexpr double kCos4 = 0x1.99343027bf8c3p-16;
constexpr double kSin1 = -0x1.555545995a603p-3;
constexpr double kSin2 = 0x1.1107605230bc4p-7;
constexpr double kSin3 = -0x1.994eb3774cf24p-13;

// 4/pi in 32-bit words, each one byte on from the last, so that three words starting anywhere in
// the first sixteen hold the 96 bits a large value's reduction needs.
constexpr uint32_t kFourOverPi[24] = {
    0x000000a2, 0x0000a2f9, 0x00a2f983, 0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

// The top 12 bits of |x| (exponent and first mantissa bit) at which the steps change: below 2^-12
// the sine is x, below pi/4 no reduction, below 120 the rounded reduction, past the largest
// exponent a NaN or infinity.
constexpr int32_t kTinyTop = 0x397;
constexpr int32_t kQuarterPiTop = 0x3f4;
constexpr int32_t kLargeTop = 0x42e;
constexpr int32_t kFiniteTop = 0x7f7;

/// Values of 120 or more reduced by their 192 bits of 4/pi: the remainder r, the multiple n of pi/2,
/// and n plus the sign bit, which picks the result's sign.
struct LargeLanes {
    __m256d r;
    __m128i multiple;
    __m128i quadrant;
};

// Word first + index of 4/pi for each of four indices (0 to 15): two eight-word rows permuted, and
// the row of each index's bit 3 taken.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m128i FourOverPiWords(int first, __m128i index)
{
    const __m256i wide = _mm256_castsi128_si256(index);
    const auto* words = reinterpret_cast<const __m256i*>(kFourOverPi + first);
    const __m256i lower = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(words), wide);
    const __m256i upper = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(words + 1), wide);
    const __m128i upperRow = _mm_cmpgt_epi32(index, _mm_set1_epi32(7));
    return _mm_blendv_epi8(_mm256_castsi256_si128(lower), _mm256_castsi256_si128(upper), upperRow);
}

// Four lanes of the reduction's integer steps, 64-bit products from 32-bit ones. The remainder,
// a 62-bit integer, becomes a double by its high half times 2^32 plus its low half: both exact,
// the sum rounded once, as a conversion rounds.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline LargeLanes ReduceLargeLanes(__m128i bits)
{
    const __m128i index = _mm_and_si128(_mm_srli_epi32(bits, 26), _mm_set1_epi32(15));
    const __m128i low = FourOverPiWords(0, index);
    const __m128i middle = FourOverPiWords(4, index);
    const __m128i high = FourOverPiWords(8, index);
    const __m128i shift = _mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(7));
    const __m128i mantissa = _mm_sllv_epi32(
        _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x7fffff)), _mm_set1_epi32(0x800000)), shift);
    const __m256i wideMantissa = _mm256_cvtepu32_epi64(mantissa);
    const __m256i lowProduct = _mm256_slli_epi64(_mm256_cvtepu32_epi64(_mm_mullo_epi32(mantissa, low)), 32);
    const __m256i middleProduct = _mm256_mul_epu32(wideMantissa, _mm256_cvtepu32_epi64(middle));
    const __m256i highProduct = _mm256_srli_epi64(_mm256_mul_epu32(wideMantissa, _mm256_cvtepu32_epi64(high)), 32);
    __m256i product = _mm256_add_epi64(_mm256_or_si256(highProduct, lowProduct), middleProduct);
    const __m256i multiple = _mm256_srli_epi64(_mm256_add_epi64(product, _mm256_set1_epi64x(int64_t{1} << 61)), 62);
    product = _mm256_sub_epi64(product, _mm256_slli_epi64(multiple, 62));
    // The low and high 32-bit halves of each 64-bit lane, four each.
    const __m256i halves = _mm256_permutevar8x32_epi32(product, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m128i lowHalf = _mm256_castsi256_si128(halves);
    const __m128i highHalf = _mm256_extracti128_si256(halves, 1);
    const __m256d lowValue = _mm256_add_pd(
        _mm256_cvtepi32_pd(_mm_xor_si128(lowHalf, _mm_set1_epi32(INT32_MIN))), _mm256_set1_pd(0x1p31));
    const __m256d value = _mm256_fmadd_pd(_mm256_cvtepi32_pd(highHalf), _mm256_set1_pd(0x1p32), lowValue);
    const __m128i n =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(multiple, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    return {_mm256_mul_pd(value, _mm256_set1_pd(kPiOver2To63)), n, _mm_add_epi32(n, _mm_srli_epi32(bits, 31))};
}

bool HasFmaSines()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

void SinesOneByOne(const float* x, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::sin(x[i]);
}

// Bits 0 or 1 of four 32-bit lanes as masks of four 64-bit lanes.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d LaneMask(__m128i bit)
{
    return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_sub_epi32(_mm_setzero_si128(), bit)));
}

// Four lanes; false, with nothing written, when a lane is tiny, infinite or a NaN.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline bool FourSines(const float* x, float* out)
{
    const __m128 v = _mm_loadu_ps(x);
    const __m128i top = _mm_and_si128(_mm_srli_epi32(_mm_castps_si128(v), 20), _mm_set1_epi32(0x7ff));
    const __m128i plain = _mm_and_si128(_mm_cmpgt_epi32(top, _mm_set1_epi32(kTinyTop)),
                                        _mm_cmpgt_epi32(_mm_set1_epi32(kFiniteTop + 1), top));
    if (_mm_movemask_ps(_mm_castsi128_ps(plain)) != 15)
        return false;

    __m256d r;
    __m128i multiple;
    __m128i quadrant;
    const __m128i large = _mm_cmpgt_epi32(top, _mm_set1_epi32(kLargeTop));
    const int largeLanes = _mm_movemask_ps(_mm_castsi128_ps(large));
    if (largeLanes == 15) {
        const LargeLanes reduced = ReduceLargeLanes(_mm_castps_si128(v));
        r = reduced.r;
        multiple = reduced.multiple;
        quadrant = reduced.quadrant;
    } else {
        // The rounded reduction: n = round(x / (pi/2)) from its product with 2^24 / (pi/2),
        // truncated and rounded by adding half and shifting; r = x - n pi/2, fused.
        const __m256d value = _mm256_cvtps_pd(v);
        const __m128i scaled = _mm256_cvttpd_epi32(_mm256_mul_pd(value, _mm256_set1_pd(kHalfPiInverse)));
        multiple = _mm_srai_epi32(_mm_add_epi32(scaled, _mm_set1_epi32(0x800000)), 24);
        r = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(multiple), _mm256_set1_pd(kHalfPi), value);
        // Below pi/4: no reduction.
        const __m128i small = _mm_cmpgt_epi32(_mm_set1_epi32(kQuarterPiTop), top);
        multiple = _mm_andnot_si128(small, multiple);
        r = _mm256_blendv_pd(r, value, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(small)));
        quadrant = multiple;
        if (largeLanes != 0) {
            const LargeLanes reduced = ReduceLargeLanes(_mm_castps_si128(v));
            r = _mm256_blendv_pd(r, reduced.r, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(large)));
            multiple = _mm_blendv_epi8(multiple, reduced.multiple, large);
            quadrant = _mm_blendv_epi8(quadrant, reduced.quadrant, large);
        }
    }

    // The quadrant's bits 0 and 1 differing: the sine's sign is minus; bit 1 set: the cosine's.
    const __m128i one = _mm_set1_epi32(1);
    const __m128i sineMinus = _mm_and_si128(_mm_xor_si128(quadrant, _mm_srli_epi32(quadrant, 1)), one);
    const __m128i cosineMinus = _mm_and_si128(_mm_srli_epi32(quadrant, 1), one);
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d x2 = _mm256_mul_pd(r, r);

    const __m256d s = _mm256_xor_pd(r, _mm256_and_pd(LaneMask(sineMinus), signBit));
    const __m256d sinHigh = _mm256_fmadd_pd(x2, _mm256_set1_pd(kSin3), _mm256_set1_pd(kSin2));
    const __m256d x3 = _mm256_mul_pd(x2, s);
    const __m256d x5 = _mm256_mul_pd(x3, x2);
    const __m256d sinLow = _mm256_fmadd_pd(x3, _mm256_set1_pd(kSin1), s);
    const __m256d sine = _mm256_fmadd_pd(sinHigh, x5, sinLow);

    const __m256d x4 = _mm256_mul_pd(x2, x2);
    const __m256d cosLow = _mm256_fmadd_pd(x2, _mm256_set1_pd(kCos1), _mm256_set1_pd(kCos0));
    const __m256d cosHigh = _mm256_fmadd_pd(x2, _mm256_set1_pd(kCos4), _mm256_set1_pd(kCos3));
    const __m256d x6 = _mm256_mul_pd(x2, x4);
    const __m256d cosMiddle = _mm256_fmadd_pd(x4, _mm256_set1_pd(kCos2), cosLow);
    const __m256d cosine = _mm256_xor_pd(_mm256_fmadd_pd(cosHigh, x6, cosMiddle),
                                         _mm256_and_pd(LaneMask(cosineMinus), signBit));

    const __m256d result = _mm256_blendv_pd(sine, cosine, LaneMask(_mm_and_si128(multiple, one)));
    _mm_storeu_ps(out, _mm256_cvtpd_ps(result));
    return true;
}

// The AVX-512 form of FourSines follows: eight lanes, each with the same steps in the same order. The
// 64-bit remainder becomes a double in one conversion, which rounds it once as the sum of its halves does.

// Word first + index of 4/pi for each of eight indices (0 to 15), from two eight-word rows.
[[gnu::target("avx2,fma,avx512f,avx512dq,avx512vl"), gnu::always_inline]]
inline __m256i FourOverPiWordsEight(int first, __m256i index)
{
    const auto* words = reinterpret_cast<const __m256i*>(kFourOverPi + first);
    return _mm256_permutex2var_epi32(_mm256_loadu_si256(words), index, _mm256_loadu_si256(words + 1));
}

// Every lane of eight: the masked forms of the operations with every lane set are the plain ones,
// and spare the compiler the undefined source that it would otherwise warn of.
constexpr __mmask8 kAllEight = 0xFF;

// ReduceLargeLanes of eight lanes.
[[gnu::target("avx2,fma,avx512f,avx512dq,avx512vl"), gnu::always_inline]]
inline void ReduceLargeEightLanes(__m256i bits, __m512d& r, __m256i& multiple, __m256i& quadrant)
{
    const __m256i index = _mm256_and_si256(_mm256_srli_epi32(bits, 26), _mm256_set1_epi32(15));
    const __m256i low = FourOverPiWordsEight(0, index);
    const __m256i middle = FourOverPiWordsEight(4, index);
    const __m256i high = FourOverPiWordsEight(8, index);
    const __m256i shift = _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(7));
    const __m256i mantissa = _mm256_sllv_epi32(
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x7fffff)), _mm256_set1_epi32(0x800000)), shift);
    const __m512i wideMantissa = _mm512_maskz_cvtepu32_epi64(kAllEight, mantissa);
    const __m512i lowProduct = _mm512_maskz_slli_epi64(
        kAllEight, _mm512_maskz_cvtepu32_epi64(kAllEight, _mm256_mullo_epi32(mantissa, low)), 32);
    const __m512i middleProduct =
        _mm512_maskz_mul_epu32(kAllEight, wideMantissa, _mm512_maskz_cvtepu32_epi64(kAllEight, middle));
    const __m512i highProduct = _mm512_maskz_srli_epi64(
        kAllEight, _mm512_maskz_mul_epu32(kAllEight, wideMantissa, _mm512_maskz_cvtepu32_epi64(kAllEight, high)), 32);
    __m512i product = _mm512_add_epi64(_mm512_or_si512(highProduct, lowProduct), middleProduct);
    const __m512i multiples = _mm512_maskz_srli_epi64(
        kAllEight, _mm512_add_epi64(product, _mm512_set1_epi64(int64_t{1} << 61)), 62);
    product = _mm512_sub_epi64(product, _mm512_maskz_slli_epi64(kAllEight, multiples, 62));
    multiple = _mm512_maskz_cvtepi64_epi32(kAllEight, multiples);
    r = _mm512_mul_pd(_mm512_maskz_cvtepi64_pd(kAllEight, product), _mm512_set1_pd(kPiOver2To63));
    quadrant = _mm256_add_epi32(multiple, _mm256_srli_epi32(bits, 31));
}

// d with the sign flipped in the given lanes.
[[gnu::target("avx2,fma,avx512f,avx512dq,avx512vl"), gnu::always_inline]]
inline __m512d NegateLanes(__mmask8 lanes, __m512d d)
{
    const __m512i bits = _mm512_castpd_si512(d);
    return _mm512_castsi512_pd(_mm512_mask_xor_epi64(bits, lanes, bits, _mm512_set1_epi64(INT64_MIN)));
}

// Eight lanes; false, with nothing written, when a lane is tiny, infinite or a NaN.
[[gnu::target("avx2,fma,avx512f,avx512dq,avx512vl"), gnu::always_inline]]
inline bool EightSines(__m256 v, __m256& out)
{
    const __m256i top = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(v), 20), _mm256_set1_epi32(0x7ff));
    const __mmask8 plain = _mm256_cmpgt_epi32_mask(top, _mm256_set1_epi32(kTinyTop)) &
                           _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kFiniteTop + 1), top);
    if (plain != kAllEight)
        return false;

    __m512d r;
    __m256i multiple;
    __m256i quadrant;
    const __mmask8 large = _mm256_cmpgt_epi32_mask(top, _mm256_set1_epi32(kLargeTop));
    if (large == kAllEight) {
        ReduceLargeEightLanes(_mm256_castps_si256(v), r, multiple, quadrant);
    } else {
        const __m512d value = _mm512_maskz_cvtps_pd(kAllEight, v);
        const __m256i scaled =
            _mm512_maskz_cvttpd_epi32(kAllEight, _mm512_mul_pd(value, _mm512_set1_pd(kHalfPiInverse)));
        multiple = _mm256_srai_epi32(_mm256_add_epi32(scaled, _mm256_set1_epi32(0x800000)), 24);
        r = _mm512_fnmadd_pd(_mm512_maskz_cvtepi32_pd(kAllEight, multiple), _mm512_set1_pd(kHalfPi), value);
        const __mmask8 small = _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kQuarterPiTop), top);
        multiple = _mm256_maskz_mov_epi32(static_cast<__mmask8>(~small), multiple);
        r = _mm512_mask_blend_pd(small, r, value);
        quadrant = multiple;
        if (large != 0) {
            __m512d largeR;
            __m256i largeMultiple;
            __m256i largeQuadrant;
            ReduceLargeEightLanes(_mm256_castps_si256(v), largeR, largeMultiple, largeQuadrant);
            r = _mm512_mask_blend_pd(large, r, largeR);
            multiple = _mm256_mask_blend_epi32(large, multiple, largeMultiple);
            quadrant = _mm256_mask_blend_epi32(large, quadrant, largeQuadrant);
        }
    }

    const __m256i one = _mm256_set1_epi32(1);
    const __mmask8 sineMinus =
        _mm256_test_epi32_mask(_mm256_xor_si256(quadrant, _mm256_srli_epi32(quadrant, 1)), one);
    const __mmask8 cosineMinus = _mm256_test_epi32_mask(_mm256_srli_epi32(quadrant, 1), one);
    const __m512d x2 = _mm512_mul_pd(r, r);

    const __m512d s = NegateLanes(sineMinus, r);
    const __m512d sinHigh = _mm512_fmadd_pd(x2, _mm512_set1_pd(kSin3), _mm512_set1_pd(kSin2));
    const __m512d x3 = _mm512_mul_pd(x2, s);
    const __m512d x5 = _mm512_mul_pd(x3, x2);
    const __m512d sinLow = _mm512_fmadd_pd(x3, _mm512_set1_pd(kSin1), s);
    const __m512d sine = _mm512_fmadd_pd(sinHigh, x5, sinLow);

    const __m512d x4 = _mm512_mul_pd(x2, x2);
    const __m512d cosLow = _mm512_fmadd_pd(x2, _mm512_set1_pd(kCos1), _mm512_set1_pd(kCos0));
    const __m512d cosHigh = _mm512_fmadd_pd(x2, _mm512_set1_pd(kCos4), _mm512_set1_pd(kCos3));
    const __m512d x6 = _mm512_mul_pd(x2, x4);
    const __m512d cosMiddle = _mm512_fmadd_pd(x4, _mm512_set1_pd(kCos2), cosLow);
    const __m512d cosine = NegateLanes(cosineMinus, _mm512_fmadd_pd(cosHigh, x6, cosMiddle));

    const __m512d result = _mm512_mask_blend_pd(_mm256_test_epi32_mask(multiple, one), sine, cosine);
    out = _mm512_maskz_cvtpd_ps(kAllEight, result);
    return true;
}

bool HasEightSines()
{
    return HasFmaSines() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
}

// Eight at a time, the last one to seven in a register padded with 1 (which takes the plain steps),
// read and written lane by lane under a mask.
[[gnu::target("avx2,fma,avx512f,avx512dq,avx512vl")]] void EightSinesSideBySide(const float* x, float* out, int n)
{
    int i = 0;
    __m256 sines;
    for (; i + 8 <= n; i += 8) {
        if (EightSines(_mm256_loadu_ps(x + i), sines))
            _mm256_storeu_ps(out + i, sines);
        else
            SinesOneByOne(x + i, out + i, 8);
    }
    if (i == n)
        return;
    const __mmask8 tail = static_cast<__mmask8>((1u << (n - i)) - 1u);
    if (EightSines(_mm256_mask_loadu_ps(_mm256_set1_ps(1.0f), tail, x + i), sines))
        _mm256_mask_storeu_ps(out + i, tail, sines);
    else
        SinesOneByOne(x + i, out + i, n - i);
}

[[gnu::target("avx2,fma")]] void SinesSideBySide(const float* x, float* out, int n)
{
    static const bool eight = HasEightSines();
    if (eight) {
        EightSinesSideBySide(x, out, n);
        return;
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        if (!FourSines(x + i, out + i))
            SinesOneByOne(x + i, out + i, 4);
    }
    if (i == n)
        return;
    // The last one to three in a padded quad (1 takes the plain steps).
    float tail[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float sines[4];
    std::memcpy(tail, x + i, sizeof(float) * static_cast<size_t>(n - i));
    if (!FourSines(tail, sines))
        SinesOneByOne(tail, sines, 4);
    std::memcpy(out + i, sines, sizeof(float) * static_cast<size_t>(n - i));
}

} // namespace

bool SineLanesSideBySide()
{
    static const bool sideBySide = HasFmaSines();
    return sideBySide;
}

void SineLanes(const float* x, float* out, int n)
{
    if (SineLanesSideBySide())
        SinesSideBySide(x, out, n);
    else
        SinesOneByOne(x, out, n);
}
