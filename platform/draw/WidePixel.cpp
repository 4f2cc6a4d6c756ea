/*
 * Carries pixels through Qt's 16-bit premultiplied arithmetic and back to 8-bit straight words.
 * The path is Widened, with AllOpaque telling its group's kind, then Mixed, Cover for partly
 * covered edges, and Narrow. Results are meant to match bit for bit, so the truncations, the order
 * of the steps and the grouping are part of the result: a formula that is equal in exact
 * arithmetic can still change pixels.
 */
#include "platform/draw/WidePixel.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define OSKELT_APPROXIMATE_RECIPROCAL 1
#else
#include <cmath>
#endif

namespace {

// a up to 0xFFFF and b up to 0x10000 keep the product within 32 bits.
std::uint16_t High16(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>((a * b) >> 16);
}

// Divides by 257 to the nearest, the inverse of widening by 257: 0xFFFF gives 255 and 257 gives 1.
std::uint32_t Round8(std::uint32_t v) {
    return (v + 128u - ((v + 128u) >> 8)) >> 8;
}

// mul / alpha as the engine computes it: the processor's approximate
// reciprocal refined by one Newton step, whose last bits are the processor's
// own (the engine runs the same instructions, so the two agree on a machine).
float Reciprocal(std::uint16_t alpha, float mul, bool packed) {
#ifdef OSKELT_APPROXIMATE_RECIPROCAL
    const __m128 a = _mm_set1_ps(static_cast<float>(alpha));
    __m128 inverse = packed ? _mm_rcp_ps(a) : _mm_rcp_ss(a);
    inverse = _mm_sub_ps(_mm_add_ps(inverse, inverse), _mm_mul_ps(inverse, _mm_mul_ps(inverse, a)));
    return _mm_cvtss_f32(_mm_mul_ps(inverse, _mm_set1_ps(mul)));
#else
    (void)packed;
    return mul / static_cast<float>(alpha);
#endif
}

// The nearest integer, halves to even.
int Nearest(float value) {
#ifdef OSKELT_APPROXIMATE_RECIPROCAL
    // Follows the processor's current rounding mode, by default halves to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return _mm_cvtss_si32(_mm_set_ss(value));
#else
    return static_cast<int>(std::nearbyint(value));
#endif
}

Rgb32 Word(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

Rgb32 Rounded(const WidePixel& p) {
    return Word(Round8(p.c[0]), Round8(p.c[1]), Round8(p.c[2]), Round8(p.c[3]));
}

// A pixel narrowed alone: unpremultiplied to 16 bits, then rounded to 8.
Rgb32 NarrowOne(const WidePixel& p) {
    if (p.c[3] == 0) {
        return 0;
    }
    if (p.c[3] == 0xFFFF) {
        return Rounded(p);
    }
    // A colour of 8192 under alpha 32768 comes to 16383.75, is rounded to 16384 and then narrowed
    // to 64. The clamp is for a colour above its alpha, which would pass 16 bits.
    const float factor = Reciprocal(p.c[3], 65535.0f, false);
    WidePixel straight = p;
    for (int k = 0; k < 3; ++k) {
        straight.c[k] = static_cast<std::uint16_t>(
            std::clamp(Nearest(static_cast<float>(p.c[k]) * factor), 0, 0xFFFF));
    }
    return Rounded(straight);
}

} // namespace

WidePixel WidePixel::Widened(Rgb32 word, bool opaqueGroup) {
    WidePixel wide{};
    const std::uint32_t alpha = (word >> 24) * 257u;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t colour = ((word >> (8 * k)) & 0xFFu) * 257u;
        if (opaqueGroup) {
            wide.c[k] = static_cast<std::uint16_t>(colour);
        } else {
            const std::uint16_t product = High16(colour, alpha);
            // Adding the top bit makes up for the truncation in the upper half. In an opaque word
            // 200 widens to 51400, truncates to 51399 and is put back to 51400, while 100 stays at
            // 25699 instead of 25700.
            wide.c[k] = static_cast<std::uint16_t>(product + (product >> 15));
        }
    }
    wide.c[3] = static_cast<std::uint16_t>(alpha);
    return wide;
}

bool WidePixel::AllOpaque(const Rgb32* words, int count) {
    // The AND keeps an alpha of 0xFF only if all words have it; a count of 0 counts as opaque.
    Rgb32 all = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        all &= words[i];
    }
    return (all >> 24) == 0xFFu;
}

// top must hold two pixels even when distx is 0, but bottom is not read when disty is 0. Distances
// stay below 0x10000.
WidePixel WidePixel::Mixed(const WidePixel* top, const WidePixel* bottom, std::uint32_t distx,
                           std::uint32_t disty) {
    WidePixel mixed{};
    for (int k = 0; k < 4; ++k) {
        std::uint16_t left = top[0].c[k];
        std::uint16_t right = top[1].c[k];
        if (disty != 0) {
            left = static_cast<std::uint16_t>(High16(left, 0x10000u - disty) +
                                              High16(bottom[0].c[k], disty));
            right = static_cast<std::uint16_t>(High16(right, 0x10000u - disty) +
                                               High16(bottom[1].c[k], disty));
        }
        // Both products are truncated apart, so equal neighbours can lose one: 65535 halfway
        // between two such pixels gives 32767 + 32767 = 65534. An opaque area may thus stop
        // counting as opaque in Narrow.
        mixed.c[k] =
            distx == 0
                ? left
                : static_cast<std::uint16_t>(High16(left, 0x10000u - distx) + High16(right, distx));
    }
    return mixed;
}

void WidePixel::Cover(WidePixel* pixels, int count, int coverage) {
    if (coverage == 255) {
        return;
    }
    const std::uint32_t weight = static_cast<std::uint32_t>(coverage) * 257u;
    for (int i = 0; i < count; ++i) {
        for (std::uint16_t& channel : pixels[i].c) {
            // Divides by 65535 to the nearest without a division: at coverage 128 the weight is
            // 32896, and a channel of 65535 becomes 32896.
            const std::uint32_t product = channel * weight;
            channel = static_cast<std::uint16_t>((product + (product >> 16) + 0x8000u) >> 16);
        }
    }
}

void WidePixel::Narrow(const WidePixel* pixels, int count, Rgb32* out) {
    int i = 0;
    // Stops when fewer than four are left: of 10 pixels, 8 go in two groups and the last 2 through
    // NarrowOne.
    for (; i < count - 3; i += kNarrowGroup) {
        bool transparent = true;
        bool opaque = true;
        for (int k = i; k < i + kNarrowGroup; ++k) {
            transparent = transparent && pixels[k].c[3] == 0;
            opaque = opaque && pixels[k].c[3] == 0xFFFF;
        }
        for (int k = i; k < i + kNarrowGroup; ++k) {
            const WidePixel& p = pixels[k];
            if (transparent || p.c[3] == 0) {
                out[k] = 0;
            } else if (opaque) {
                out[k] = Rounded(p);
            } else {
                // One pixel short of opaque sends its whole group here, opaque neighbours
                // included. The factor leads straight to 8 bits, so the colour is rounded once.
                const float factor = Reciprocal(p.c[3], 255.0f, true);
                std::uint32_t colour[3];
                for (int c = 0; c < 3; ++c) {
                    colour[c] = static_cast<std::uint32_t>(
                        std::clamp(Nearest(static_cast<float>(p.c[c]) * factor), 0, 255));
                }
                out[k] = Word(colour[0], colour[1], colour[2], Round8(p.c[3]));
            }
        }
    }
    for (; i < count; ++i) {
        out[i] = NarrowOne(pixels[i]);
    }
}
