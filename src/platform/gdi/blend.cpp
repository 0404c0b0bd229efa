#include "platform/gdi/blend.h"

#include <algorithm>

#include "platform/gdi/change_tracking.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dest, unsigned alpha) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = (src >> shift) & 0xFFu;
        const unsigned d = (dest >> shift) & 0xFFu;
        result |= static_cast<std::uint32_t>(BlendChannel(s, d, alpha)) << shift;
    }
    return result;
}

#if defined(__SSE2__)
// x / 255 for every 16-bit x, exactly: (x * 0x8081) >> 23.
inline __m128i DivideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
#endif

// The pixels of one tile's piece of a run; returns the OR of the results.
// With a black source the source term drops out.
template <bool kBlackSource>
std::uint32_t BlendPiece(std::uint32_t* dest, const std::uint32_t* src, int count,
                         unsigned alpha) {
    std::uint32_t any = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - alpha));
    __m128i anyVector = zero;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep);
        if constexpr (!kBlackSource) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a));
            high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a));
        }
        const __m128i result = _mm_packus_epi16(DivideBy255(low), DivideBy255(high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), result);
        anyVector = _mm_or_si128(anyVector, result);
    }
    any = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(anyVector, zero)) != 0xFFFF);
#endif
    for (; i < count; ++i) {
        dest[i] = BlendPixel(kBlackSource ? 0u : src[i], dest[i], alpha);
        any |= dest[i];
    }
    return any;
}

#if defined(__x86_64__)
// The same eight pixels at a time, where the processor has AVX2: a trail's
// tile row is two steps rather than four. Every lane computes as above, so
// the pixels are the same bits.
template <bool kBlackSource>
__attribute__((target("avx2"))) std::uint32_t BlendPieceAvx2(std::uint32_t* dest,
                                                             const std::uint32_t* src,
                                                             int count, unsigned alpha) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i divide = _mm256_set1_epi16(static_cast<short>(0x8081));
    __m256i anyVector = zero;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep);
        __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep);
        if constexpr (!kBlackSource) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a));
        }
        // x / 255 as in DivideBy255; unpacking and packing both keep to each
        // 128-bit lane, so the pixels come back in their order.
        const __m256i result =
            _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(low, divide), 7),
                                _mm256_srli_epi16(_mm256_mulhi_epu16(high, divide), 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), result);
        anyVector = _mm256_or_si256(anyVector, result);
    }
    std::uint32_t any = _mm256_testz_si256(anyVector, anyVector) ? 0u : 1u;
    if (i < count) {
        any |= BlendPiece<kBlackSource>(dest + i, kBlackSource ? nullptr : src + i, count - i,
                                        alpha);
    }
    return any;
}

bool ProcessorHasAvx2() {
    __builtin_cpu_init();  // may run before the runtime's own constructors
    return __builtin_cpu_supports("avx2") != 0;
}
const bool kProcessorHasAvx2 = ProcessorHasAvx2();
#endif

// Both runs share one kernel, which tells of each tile's piece on its own.
template <bool kBlackSource, bool kAvx2>
std::uint64_t BlendPieces(std::uint32_t* dest, const std::uint32_t* src, int count,
                          int firstPiece, unsigned alpha) {
    std::uint64_t coloured = 0;
    int start = 0;
    for (int piece = 0; start < count; ++piece) {
        const int width = std::min(piece == 0 ? firstPiece : kTileWidth, count - start);
        std::uint32_t* const to = dest + start;
        const std::uint32_t* const from = kBlackSource ? nullptr : src + start;
        // A whole tile's piece, the common one, has a width fixed at compile
        // time, so its steps are unrolled.
        std::uint32_t any = 0;
#if defined(__x86_64__)
        if constexpr (kAvx2) {
            any = width == kTileWidth ? BlendPieceAvx2<kBlackSource>(to, from, kTileWidth, alpha)
                                      : BlendPieceAvx2<kBlackSource>(to, from, width, alpha);
        } else
#endif
        {
            any = width == kTileWidth ? BlendPiece<kBlackSource>(to, from, kTileWidth, alpha)
                                      : BlendPiece<kBlackSource>(to, from, width, alpha);
        }
        coloured |= std::uint64_t{any != 0} << piece;
        start += width;
    }
    return coloured;
}

#if defined(__x86_64__)
// The runs on AVX2: everything a run calls is compiled into it for AVX2 too,
// so the kernel inlines as the SSE2 one does.
template <bool kBlackSource>
__attribute__((target("avx2"), flatten)) std::uint64_t BlendPiecesAvx2(
    std::uint32_t* dest, const std::uint32_t* src, int count, int firstPiece, unsigned alpha) {
    return BlendPieces<kBlackSource, true>(dest, src, count, firstPiece, alpha);
}
#endif

}  // namespace

std::uint64_t BlendRun(std::uint32_t* dest, const std::uint32_t* src, int count, int firstPiece,
                       unsigned alpha, BlendKernel kernel) {
#if defined(__x86_64__)
    if (kernel == BlendKernel::Widest && kProcessorHasAvx2) {
        return BlendPiecesAvx2<false>(dest, src, count, firstPiece, alpha);
    }
#endif
    return BlendPieces<false, false>(dest, src, count, firstPiece, alpha);
}

std::uint64_t FadeRun(std::uint32_t* dest, int count, int firstPiece, unsigned alpha,
                      BlendKernel kernel) {
#if defined(__x86_64__)
    if (kernel == BlendKernel::Widest && kProcessorHasAvx2) {
        return BlendPiecesAvx2<true>(dest, nullptr, count, firstPiece, alpha);
    }
#endif
    return BlendPieces<true, false>(dest, nullptr, count, firstPiece, alpha);
}
