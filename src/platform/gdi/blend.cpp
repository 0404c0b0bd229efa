#include "platform/gdi/blend.h"

#include <algorithm>

#include "platform/gdi/change_tracking.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Both runs share one kernel, which tells of each tile's piece on its own.
template <bool kBlackSource>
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
        const std::uint32_t any = width == kTileWidth
                                      ? BlendPiece<kBlackSource>(to, from, kTileWidth, alpha)
                                      : BlendPiece<kBlackSource>(to, from, width, alpha);
        coloured |= std::uint64_t{any != 0} << piece;
        start += width;
    }
    return coloured;
}

}  // namespace

std::uint64_t BlendRun(std::uint32_t* dest, const std::uint32_t* src, int count, int firstPiece,
                       unsigned alpha) {
    return BlendPieces<false>(dest, src, count, firstPiece, alpha);
}

std::uint64_t FadeRun(std::uint32_t* dest, int count, int firstPiece, unsigned alpha) {
    return BlendPieces<true>(dest, nullptr, count, firstPiece, alpha);
}
