#include "platform/gdi/blend.h"

#include <algorithm>
#include <bit>
#include <cstddef>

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

// With a black source a channel becomes dest * (255 - alpha) / 255,
// truncated. For every level and every alpha from 1 on that is exactly
// (dest * m) >> 16 with m the quotient rounded up, below 65536: one
// multiplication a value instead of a multiplication, a division's two
// steps and a shift (the kernel tests go through every level at every alpha).
// Alpha 0 leaves the pixels as they are; FadeBlock takes it the general way.
unsigned FadeMultiplier(unsigned alpha) {
    return ((255u - alpha) * 65536u + 254u) / 255u;
}

// The arithmetic of the vector steps, on four pixels (SSE2) or eight (AVX2),
// the same for both: the pixels' bytes are widened to 16 bits in two halves,
// computed on, and packed back, which keeps every pixel in its place.
struct Steps {
    unsigned alpha;
    unsigned fade;  // FadeMultiplier(alpha)
};

#if defined(__SSE2__)
// x / 255 for every 16-bit x, exactly: (x * 0x8081) >> 23.
inline __m128i DivideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

template <bool kBlackSource>
inline __m128i Step(__m128i d, __m128i s, const Steps& steps) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kBlackSource) {
        const __m128i m = _mm_set1_epi16(static_cast<short>(steps.fade));
        return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(d, zero), m),
                                _mm_mulhi_epu16(_mm_unpackhi_epi8(d, zero), m));
    } else {
        const __m128i a = _mm_set1_epi16(static_cast<short>(steps.alpha));
        const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - steps.alpha));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a));
        return _mm_packus_epi16(DivideBy255(low), DivideBy255(high));
    }
}
#endif

// The pixels of one tile's piece of a run; returns the OR of the results.
// With a black source the source term drops out.
template <bool kBlackSource>
std::uint32_t BlendPiece(std::uint32_t* dest, const std::uint32_t* src, int count,
                         const Steps& steps) {
    std::uint32_t any = 0;
    int i = 0;
#if defined(__SSE2__)
    __m128i anyVector = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        const __m128i s =
            kBlackSource ? d : _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i result = Step<kBlackSource>(d, s, steps);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), result);
        anyVector = _mm_or_si128(anyVector, result);
    }
    any = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(anyVector, _mm_setzero_si128())) != 0xFFFF);
#endif
    for (; i < count; ++i) {
        dest[i] = BlendPixel(kBlackSource ? 0u : src[i], dest[i], steps.alpha);
        any |= dest[i];
    }
    return any;
}

#if defined(__x86_64__)
// The same eight pixels at a time, where the processor has AVX2: a trail's
// tile row is two steps rather than four. Unpacking and packing keep to each
// 128-bit lane, so the pixels come back in their order, and every lane
// computes as above: the pixels are the same bits.
template <bool kBlackSource>
__attribute__((target("avx2"))) inline __m256i StepAvx2(__m256i d, __m256i s, const Steps& steps) {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (kBlackSource) {
        const __m256i m = _mm256_set1_epi16(static_cast<short>(steps.fade));
        return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(d, zero), m),
                                   _mm256_mulhi_epu16(_mm256_unpackhi_epi8(d, zero), m));
    } else {
        const __m256i a = _mm256_set1_epi16(static_cast<short>(steps.alpha));
        const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - steps.alpha));
        const __m256i divide = _mm256_set1_epi16(static_cast<short>(0x8081));
        const __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a));
        const __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a));
        return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(low, divide), 7),
                                   _mm256_srli_epi16(_mm256_mulhi_epu16(high, divide), 7));
    }
}

template <bool kBlackSource>
__attribute__((target("avx2"))) std::uint32_t BlendPieceAvx2(std::uint32_t* dest,
                                                             const std::uint32_t* src, int count,
                                                             const Steps& steps) {
    int i = 0;
    __m256i anyVector = _mm256_setzero_si256();
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        const __m256i s =
            kBlackSource ? d : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i result = StepAvx2<kBlackSource>(d, s, steps);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), result);
        anyVector = _mm256_or_si256(anyVector, result);
    }
    std::uint32_t any = _mm256_testz_si256(anyVector, anyVector) ? 0u : 1u;
    if (i < count) {
        any |=
            BlendPiece<kBlackSource>(dest + i, kBlackSource ? nullptr : src + i, count - i, steps);
    }
    return any;
}

bool ProcessorHasAvx2() {
    __builtin_cpu_init();  // may run before the runtime's own constructors
    return __builtin_cpu_supports("avx2") != 0;
}
const bool kProcessorHasAvx2 = ProcessorHasAvx2();
#endif

template <bool kBlackSource, bool kAvx2>
std::uint32_t BlendAnyPiece(std::uint32_t* dest, const std::uint32_t* src, int count,
                            const Steps& steps) {
#if defined(__x86_64__)
    if constexpr (kAvx2) {
        return BlendPieceAvx2<kBlackSource>(dest, src, count, steps);
    }
#endif
    return BlendPiece<kBlackSource>(dest, src, count, steps);
}

// Whether the pixels are all black. A tile's row may be marked as holding
// colour while it is black (a disc's box marks the corners it left black; a
// row faded out keeps its mark until it is next faded): fading it would
// write black over black, so the fade reads it only, and it loses its mark.
inline bool AllBlack(const std::uint32_t* pixels, int count) {
    std::uint32_t any = 0;
    for (int i = 0; i < count; ++i) {
        any |= pixels[i];
    }
    return any == 0;
}

// Both blocks share one kernel, which tells of each tile's piece of a row on
// its own: the first piece, which may be narrower, then whole tiles, whose
// width is fixed at compile time so that their steps are unrolled, then what
// is left. `row` is the row's bit in the tiles' masks.
template <bool kBlackSource, bool kAvx2>
void BlendPieces(std::uint32_t* dest, const std::uint32_t* src, int count, int firstPiece,
                 const Steps& steps, RowMask row, RowMask* keptColour) {
    int start = 0;
    int piece = 0;
    const auto blend = [&](int width) {
        if (kBlackSource && AllBlack(dest + start, width)) {
            return;  // black it stays, and it keeps no colour
        }
        const std::uint32_t any = BlendAnyPiece<kBlackSource, kAvx2>(
            dest + start, kBlackSource ? nullptr : src + start, width, steps);
        keptColour[piece] |= any != 0 ? row : RowMask{0};
    };
    if (firstPiece < kTileWidth) {
        const int width = std::min(firstPiece, count);
        blend(width);
        start = width;
        piece = 1;
    }
    for (; count - start >= kTileWidth; start += kTileWidth, ++piece) {
        blend(kTileWidth);
    }
    if (start < count) {
        blend(count - start);
    }
}

// A block, row by row from its first row in `rows`, where `dest` and `src`
// point.
template <bool kBlackSource, bool kAvx2>
void BlendRows(std::uint32_t* dest, int destPitch, const std::uint32_t* src, int srcPitch,
               int count, int firstPiece, RowMask rows, const Steps& steps, RowMask* keptColour) {
    const int first = std::countr_zero(static_cast<unsigned>(rows));
    for (unsigned each = rows; each != 0; each &= each - 1) {
        const int row = std::countr_zero(each);
        const std::ptrdiff_t down = row - first;
        BlendPieces<kBlackSource, kAvx2>(
            dest + down * destPitch, kBlackSource ? nullptr : src + down * srcPitch, count,
            firstPiece, steps, static_cast<RowMask>(1u << row), keptColour);
    }
}

#if defined(__x86_64__)
// The blocks on AVX2: everything a block calls is compiled into it for AVX2
// too, so the kernel inlines as the SSE2 one does.
template <bool kBlackSource>
__attribute__((target("avx2"), flatten)) void BlendRowsAvx2(std::uint32_t* dest, int destPitch,
                                                            const std::uint32_t* src, int srcPitch,
                                                            int count, int firstPiece, RowMask rows,
                                                            const Steps& steps,
                                                            RowMask* keptColour) {
    BlendRows<kBlackSource, true>(dest, destPitch, src, srcPitch, count, firstPiece, rows, steps,
                                  keptColour);
}
#endif

}  // namespace

void BlendBlock(std::uint32_t* dest, int destPitch, const std::uint32_t* src, int srcPitch,
                int count, int firstPiece, RowMask rows, unsigned alpha, RowMask* keptColour,
                [[maybe_unused]] BlendKernel kernel) {
    const Steps steps = {alpha, 0};
#if defined(__x86_64__)
    if (kernel == BlendKernel::Widest && kProcessorHasAvx2) {
        BlendRowsAvx2<false>(dest, destPitch, src, srcPitch, count, firstPiece, rows, steps,
                             keptColour);
        return;
    }
#endif
    BlendRows<false, false>(dest, destPitch, src, srcPitch, count, firstPiece, rows, steps,
                            keptColour);
}

void FadeBlock(std::uint32_t* dest, int pitch, int count, int firstPiece, RowMask rows,
               unsigned alpha, RowMask* keptColour, BlendKernel kernel) {
    if (alpha == 0) {
        // Nothing fades: blending the pixels over themselves keeps them and
        // tells which pieces hold colour.
        BlendBlock(dest, pitch, dest, pitch, count, firstPiece, rows, 0, keptColour, kernel);
        return;
    }
    const Steps steps = {alpha, FadeMultiplier(alpha)};
#if defined(__x86_64__)
    if (kernel == BlendKernel::Widest && kProcessorHasAvx2) {
        BlendRowsAvx2<true>(dest, pitch, nullptr, 0, count, firstPiece, rows, steps, keptColour);
        return;
    }
#endif
    BlendRows<true, false>(dest, pitch, nullptr, 0, count, firstPiece, rows, steps, keptColour);
}
