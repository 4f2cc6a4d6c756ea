#include "platform/draw/PremultipliedAlpha.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE__) || defined(__x86_64__)
#include <immintrin.h>
#define OSKELT_APPROXIMATE_RECIPROCAL 1
#endif

namespace {

// 255 / alpha for each alpha. On x86 this is rcpps refined by one Newton
// step, whose last bits depend on the processor: Qt's conversion uses the
// very same instructions, so the answers agree on each machine.
std::array<float, 256> Factors() {
    std::array<float, 256> factors{};
    for (int alpha = 1; alpha < 256; ++alpha) {
#ifdef OSKELT_APPROXIMATE_RECIPROCAL
        const __m128 a = _mm_set1_ps(static_cast<float>(alpha));
        __m128 inverse = _mm_rcp_ps(a);
        inverse =
            _mm_sub_ps(_mm_add_ps(inverse, inverse), _mm_mul_ps(inverse, _mm_mul_ps(inverse, a)));
        factors[alpha] = _mm_cvtss_f32(_mm_mul_ps(inverse, _mm_set1_ps(255.0f)));
#else
        factors[alpha] = 255.0f / static_cast<float>(alpha);
#endif
    }
    return factors;
}

// The nearest integer, halves to even, as the processor converts by default.
Rgb32 Straight(Rgb32 colour, float factor) {
    const float value = static_cast<float>(colour) * factor;
#ifdef OSKELT_APPROXIMATE_RECIPROCAL
    const int rounded = _mm_cvtss_si32(_mm_set_ss(value));
#else
    const int rounded = static_cast<int>(std::nearbyint(value));
#endif
    return static_cast<Rgb32>(std::clamp(rounded, 0, 255));
}

} // namespace

void PremultipliedAlpha::Premultiply(const PixelBuffer& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        Rgb32* row = picture.Row(y);
        std::transform(row, row + picture.Width(), row, &Premultiplied);
    }
}

void PremultipliedAlpha::Unpremultiply(const PixelBuffer& picture) {
    const std::array<float, 256> factors = Factors();
    for (int y = 0; y < picture.Height(); ++y) {
        Rgb32* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb32 word = row[x];
            const Rgb32 alpha = word >> 24;
            if (alpha == 255) {
                continue;
            }
            if (alpha == 0) {
                row[x] = 0;
                continue;
            }
            const float factor = factors[alpha];
            row[x] = (alpha << 24) | (Straight((word >> 16) & 0xFFu, factor) << 16) |
                     (Straight((word >> 8) & 0xFFu, factor) << 8) | Straight(word & 0xFFu, factor);
        }
    }
}
