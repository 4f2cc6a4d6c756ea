#include "platform/draw/PaintedScale.h"

#include "platform/draw/PaintedSpans.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define OSKELT_PAINTED_SCALE 1
#endif

// Qt's engine works in 16-bit channels here because the image it paints on
// keeps a straight alpha. Its converters take pixels in groups (eight when
// they widen to 16 bits, four when they narrow back) and a group decides as
// a whole whether it is opaque, so the groups are kept too: an opaque pixel
// with a colour under 128 widens one lower when its group is not all
// opaque, and a pixel narrowed alone rounds twice. Positions are 16.16
// fixed point from double-precision sums in the engine's order (no fused
// multiply-add: the project builds for the plain x86-64 instruction set).

namespace {

#ifdef OSKELT_PAINTED_SCALE

using Channels = std::uint16_t[4]; // blue, green, red, alpha
struct Pixel64 {
    Channels c;
};

constexpr int kFetchChunk = 1024;
constexpr int kWidenGroup = 8;
constexpr int kNarrowGroup = 4;

// Whether Qt runs its AVX2 generation of drawing code: AVX2, FMA, BMI1/2,
// MOVBE, F16C and what they rest on, with the system saving the AVX state.
bool QtUsesAvx2() {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return false;
    }
    const unsigned leaf1 = (1u << 0) | (1u << 9) | (1u << 12) | (1u << 19) | (1u << 20) |
                           (1u << 22) | (1u << 23) | (1u << 27) | (1u << 28) | (1u << 29);
    if ((c & leaf1) != leaf1) {
        return false;
    }
    unsigned xcr0 = 0;
    unsigned xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if ((xcr0 & 6u) != 6u || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return false;
    }
    const unsigned leaf7 = (1u << 3) | (1u << 5) | (1u << 8);
    return (b & leaf7) == leaf7;
}

// The inverse of the scale as the engine sets it up: a 1/65536 nudge before
// the scale, inverted, the positions in double precision.
struct Inverse {
    double m11;
    double m22;
    double dx;
    double dy;
};

Inverse InverseOf(CSize from, CSize to) {
    const double sx = static_cast<double>(to.cx) / from.cx;
    const double sy = static_cast<double>(to.cy) / from.cy;
    const double nudge = 1.0 / 65536;
    Inverse inverse{1. / sx, 1. / sy, 0, 0};
    inverse.dx = -(nudge * sx + 0.0) * inverse.m11;
    inverse.dy = -(nudge * sy + 0.0) * inverse.m22;
    return inverse;
}

double FixedX(const Inverse& m, double cx) {
    return (m.m11 * cx + m.dx) * 65536.0;
}
double FixedY(const Inverse& m, double cy) {
    return (m.m22 * cy + m.dy) * 65536.0;
}

// The engine samples in fixed point only where the matrix is tame and every
// position of a run fits in an int; elsewhere it samples otherwise.
bool FixedPointRun(const Inverse& m, const PaintedSpans::Run& run) {
    const double cx = run.x + 0.5;
    const double cy = run.y + 0.5;
    double fx = FixedX(m, cx);
    const double fy = FixedY(m, cy);
    double low = std::min(fx, fy);
    double high = std::max(fx, fy);
    fx += std::trunc(m.m11 * 65536.0) * run.length;
    low = std::min(low, std::min(fx, fy));
    high = std::max(high, std::max(fx, fy));
    return low >= INT_MIN && high <= INT_MAX;
}

bool TameMatrix(const Inverse& m) {
    const double f1 = m.m11 * m.m11 + 0.0;
    const double f2 = 0.0 + m.m22 * m.m22;
    return f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / 65536) && f2 > (1.0 / 65536) &&
           std::abs(m.dx) < 1e4 && std::abs(m.dy) < 1e4;
}

std::uint16_t High16(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>((a * b) >> 16);
}

// A straight 8-bit word widened to premultiplied 16-bit channels, in a group
// of words that is all opaque or not.
Pixel64 Widened(Rgb32 word, bool opaqueGroup) {
    Pixel64 wide{};
    const std::uint32_t alpha = (word >> 24) * 257u;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t colour = ((word >> (8 * k)) & 0xFFu) * 257u;
        if (opaqueGroup) {
            wide.c[k] = static_cast<std::uint16_t>(colour);
        } else {
            const std::uint16_t product = High16(colour, alpha);
            wide.c[k] = static_cast<std::uint16_t>(product + (product >> 15));
        }
    }
    wide.c[3] = static_cast<std::uint16_t>(alpha);
    return wide;
}

bool AllOpaque(const Rgb32* words, int count) {
    Rgb32 all = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        all &= words[i];
    }
    return (all >> 24) == 0xFFu;
}

// One new pixel from its four neighbours: down first, then across, each
// weight's product truncated to 16 bits, no weighing where a weight is 0.
Pixel64 Mix(const Pixel64* top, const Pixel64* bottom, std::uint32_t distx, std::uint32_t disty) {
    Pixel64 mixed{};
    for (int k = 0; k < 4; ++k) {
        std::uint16_t left = top[0].c[k];
        std::uint16_t right = top[1].c[k];
        if (disty != 0) {
            left = static_cast<std::uint16_t>(High16(left, 0x10000u - disty) +
                                              High16(bottom[0].c[k], disty));
            right = static_cast<std::uint16_t>(High16(right, 0x10000u - disty) +
                                               High16(bottom[1].c[k], disty));
        }
        mixed.c[k] =
            distx == 0
                ? left
                : static_cast<std::uint16_t>(High16(left, 0x10000u - distx) + High16(right, distx));
    }
    return mixed;
}

int Clamped(int v, int last, int& next) {
    if (v < 0) {
        next = 0;
        return 0;
    }
    if (v >= last) {
        next = last;
        return last;
    }
    next = v + 1;
    return v;
}

struct Sampler {
    const PixelBuffer& picture;
    Inverse inverse;
    std::vector<Rgb32> words1;
    std::vector<Rgb32> words2;
};

// The pixels of a fetched chunk from their neighbours' words, widened group
// by group (two words a pixel); four words of alpha 0 give 0 at once.
void MixChunk(const Sampler& s, int count, int fx, int fdx, std::uint32_t disty, Pixel64* out) {
    const int pixelsAGroup = kWidenGroup / 2;
    for (int group = 0; group < count; group += pixelsAGroup) {
        const int end = std::min(count, group + pixelsAGroup);
        const Rgb32* words1 = &s.words1[2 * group];
        const Rgb32* words2 = &s.words2[2 * group];
        const bool opaque1 = AllOpaque(words1, 2 * (end - group));
        const bool opaque2 = disty != 0 && AllOpaque(words2, 2 * (end - group));
        for (int i = 0; i < end - group; ++i, fx += fdx) {
            const Rgb32* top = words1 + 2 * i;
            const Rgb32* bottom = words2 + 2 * i;
            const Rgb32 any = top[0] | top[1] | (disty != 0 ? bottom[0] | bottom[1] : 0u);
            if ((any >> 24) == 0) {
                out[group + i] = Pixel64{};
                continue;
            }
            const Pixel64 wideTop[2] = {Widened(top[0], opaque1), Widened(top[1], opaque1)};
            Pixel64 wideBottom[2] = {};
            if (disty != 0) {
                wideBottom[0] = Widened(bottom[0], opaque2);
                wideBottom[1] = Widened(bottom[1], opaque2);
            }
            out[group + i] =
                Mix(wideTop, wideBottom, static_cast<std::uint32_t>(fx & 0xFFFF), disty);
        }
    }
}

// A run's pixels sampled from the picture, from a position computed afresh
// at the run's start and stepped from there.
void Fetch(Sampler& s, int x0, int y, int length, Pixel64* out) {
    const int lastX = s.picture.Width() - 1;
    const int fdx = static_cast<int>(s.inverse.m11 * 65536.0);
    int fx = static_cast<int>(FixedX(s.inverse, x0 + 0.5)) - 32768;
    const int fy = static_cast<int>(FixedY(s.inverse, y + 0.5)) - 32768;
    int y2 = 0;
    const int y1 = Clamped(fy >> 16, s.picture.Height() - 1, y2);
    const Rgb32* row1 = s.picture.Row(y1);
    const Rgb32* row2 = s.picture.Row(y2);
    const auto disty = static_cast<std::uint32_t>(fy & 0xFFFF);
    for (int start = 0; start < length; start += kFetchChunk) {
        const int count = std::min(kFetchChunk, length - start);
        int position = fx;
        for (int i = 0; i < count; ++i, position += fdx) {
            int x2 = 0;
            const int x1 = Clamped(position >> 16, lastX, x2);
            s.words1[2 * i] = row1[x1];
            s.words1[2 * i + 1] = row1[x2];
            s.words2[2 * i] = row2[x1];
            s.words2[2 * i + 1] = row2[x2];
        }
        MixChunk(s, count, fx, fdx, disty, out + start);
        fx = position;
    }
}

// The edge's coverage (below 255) laid on a pixel painted over nothing.
void Cover(Pixel64* pixels, int count, int coverage) {
    if (coverage == 255) {
        return;
    }
    const std::uint32_t weight = static_cast<std::uint32_t>(coverage) * 257u;
    for (int i = 0; i < count; ++i) {
        for (std::uint16_t& channel : pixels[i].c) {
            const std::uint32_t product = channel * weight;
            channel = static_cast<std::uint16_t>((product + (product >> 16) + 0x8000u) >> 16);
        }
    }
}

std::uint32_t Round8(std::uint32_t v) {
    return (v + 128u - ((v + 128u) >> 8)) >> 8;
}

// mul / alpha as the engine's approximate reciprocal, refined once, gives it.
float Reciprocal(std::uint16_t alpha, float mul, bool packed) {
    const __m128 a = _mm_set1_ps(static_cast<float>(alpha));
    __m128 inverse = packed ? _mm_rcp_ps(a) : _mm_rcp_ss(a);
    inverse = _mm_sub_ps(_mm_add_ps(inverse, inverse), _mm_mul_ps(inverse, _mm_mul_ps(inverse, a)));
    return _mm_cvtss_f32(_mm_mul_ps(inverse, _mm_set1_ps(mul)));
}

int Nearest(float value) {
    return _mm_cvtss_si32(_mm_set_ss(value));
}

Rgb32 Word(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

Rgb32 Rounded(const Pixel64& p) {
    return Word(Round8(p.c[0]), Round8(p.c[1]), Round8(p.c[2]), Round8(p.c[3]));
}

// A pixel narrowed alone: unpremultiplied to 16 bits, then rounded to 8.
Rgb32 NarrowOne(const Pixel64& p) {
    if (p.c[3] == 0) {
        return 0;
    }
    if (p.c[3] == 0xFFFF) {
        return Rounded(p);
    }
    const float factor = Reciprocal(p.c[3], 65535.0f, false);
    Pixel64 straight = p;
    for (int k = 0; k < 3; ++k) {
        straight.c[k] = static_cast<std::uint16_t>(
            std::clamp(Nearest(static_cast<float>(p.c[k]) * factor), 0, 0xFFFF));
    }
    return Rounded(straight);
}

// Premultiplied 16-bit pixels to straight 8-bit words, four at a time and the
// rest alone.
void Narrow(const Pixel64* pixels, int count, Rgb32* out) {
    int i = 0;
    for (; i < count - 3; i += kNarrowGroup) {
        bool transparent = true;
        bool opaque = true;
        for (int k = i; k < i + kNarrowGroup; ++k) {
            transparent = transparent && pixels[k].c[3] == 0;
            opaque = opaque && pixels[k].c[3] == 0xFFFF;
        }
        for (int k = i; k < i + kNarrowGroup; ++k) {
            const Pixel64& p = pixels[k];
            if (transparent || p.c[3] == 0) {
                out[k] = 0;
            } else if (opaque) {
                out[k] = Rounded(p);
            } else {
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

bool Paintable(CSize from, CSize to, const Inverse& inverse,
               const std::vector<PaintedSpans::Run>& runs) {
    if (from.cx < 1 || from.cy < 1 || to.cx < 1 || to.cy < 1 || !TameMatrix(inverse) ||
        !QtUsesAvx2()) {
        return false;
    }
    return std::all_of(runs.begin(), runs.end(), [&inverse](const PaintedSpans::Run& run) {
        return FixedPointRun(inverse, run);
    });
}

#endif // OSKELT_PAINTED_SCALE

} // namespace

bool PaintedScale::Paints(CSize from, CSize to) {
#ifdef OSKELT_PAINTED_SCALE
    if (from.cx < 1 || from.cy < 1 || to.cx < 1 || to.cy < 1) {
        return false;
    }
    return Paintable(from, to, InverseOf(from, to), PaintedSpans::Runs(PaintedSpans::Of(from, to)));
#else
    (void)from;
    (void)to;
    return false;
#endif
}

PixelBuffer PaintedScale::Scaled(const PixelBuffer& picture, int width, int height) {
#ifdef OSKELT_PAINTED_SCALE
    const CSize from(picture.Width(), picture.Height());
    const CSize to(width, height);
    if (picture.IsNull() || width < 1 || height < 1) {
        return {};
    }
    const std::vector<PaintedSpans::Span> spans = PaintedSpans::Of(from, to);
    const std::vector<PaintedSpans::Run> runs = PaintedSpans::Runs(spans);
    Sampler sampler{picture, InverseOf(from, to), {}, {}};
    if (!Paintable(from, to, sampler.inverse, runs)) {
        return {};
    }
    PixelBuffer scaled(width, height);
    if (scaled.IsNull()) {
        return {};
    }
    scaled.Fill(0);
    scaled.SetAlpha(true);
    scaled.SetDotsPerMetre(picture.DotsPerMetreX(), picture.DotsPerMetreY());
    sampler.words1.resize(2 * kFetchChunk);
    sampler.words2.resize(2 * kFetchChunk);
    std::vector<Pixel64> line(2048);
    for (const PaintedSpans::Run& run : runs) {
        Fetch(sampler, run.x, run.y, run.length, line.data());
        for (int i = run.firstSpan; i < run.endSpan; ++i) {
            const int begin = std::max(spans[i].x, run.x);
            const int end = std::min(spans[i].x + spans[i].length, run.x + run.length);
            if (begin < end) {
                Cover(line.data() + (begin - run.x), end - begin, spans[i].coverage);
            }
        }
        Narrow(line.data(), run.length, scaled.Row(run.y) + run.x);
    }
    return scaled;
#else
    (void)picture;
    (void)width;
    (void)height;
    return {};
#endif
}
