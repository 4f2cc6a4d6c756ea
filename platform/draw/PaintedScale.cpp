#include "platform/draw/PaintedScale.h"

#include "platform/draw/PaintedSpans.h"
#include "platform/draw/WidePixel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define OSKELT_PAINTED_SCALE 1
#endif

// Qt's engine works in 16-bit channels here (WidePixel) because the image it
// paints on keeps a straight alpha. It fetches, mixes and stores a run of
// pixels at a time, widening the neighbours' words in groups of eight from
// the start of each 1024 pixels of a run, so a run's start reaches the
// pixels. Positions are 16.16 fixed point from double-precision sums in the
// engine's order (no fused multiply-add: the project builds for the plain
// x86-64 instruction set).

namespace {

#ifdef OSKELT_PAINTED_SCALE

constexpr int kFetchChunk = 1024;

// Qt leaves out a random generator that answers the same word again and
// again (some processors' does), and with it the AVX2 generation.
__attribute__((target("rdrnd"))) bool RandomGeneratorWorks() {
    unsigned long long words[3] = {};
    for (unsigned long long& word : words) {
        int tries = 10;
        while (_rdrand64_step(&word) == 0) {
            if (--tries == 0) {
                return false;
            }
        }
    }
    return !(words[0] == words[1] && words[0] == words[2]);
}

// Whether Qt runs its AVX2 generation of drawing code: AVX2, FMA, BMI1/2,
// MOVBE, F16C, RDRAND and what they rest on, with the system saving the AVX
// state, and no feature turned off for Qt by its environment variable.
bool QtUsesAvx2() {
    const char* disabled = std::getenv("QT_NO_CPU_FEATURE");
    if (disabled != nullptr && *disabled != '\0') {
        return false;
    }
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return false;
    }
    const unsigned leaf1 = (1u << 0) | (1u << 9) | (1u << 12) | (1u << 19) | (1u << 20) |
                           (1u << 22) | (1u << 23) | (1u << 27) | (1u << 28) | (1u << 29) |
                           (1u << 30);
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
    return (b & leaf7) == leaf7 && RandomGeneratorWorks();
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
// position of a run fits in an int; elsewhere in floating point.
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
    bool tame;
    std::vector<Rgb32> words1;
    std::vector<Rgb32> words2;
    std::vector<std::uint32_t> distx;
};

// The pixels of a fetched chunk from their neighbours' words, widened group
// by group (two words a pixel); four words of alpha 0 give 0 at once.
void MixChunk(const Sampler& s, int count, std::uint32_t disty, WidePixel* out) {
    const int pixelsAGroup = WidePixel::kWidenGroup / 2;
    for (int group = 0; group < count; group += pixelsAGroup) {
        const int end = std::min(count, group + pixelsAGroup);
        const Rgb32* words1 = &s.words1[2 * group];
        const Rgb32* words2 = &s.words2[2 * group];
        const bool opaque1 = WidePixel::AllOpaque(words1, 2 * (end - group));
        const bool opaque2 = disty != 0 && WidePixel::AllOpaque(words2, 2 * (end - group));
        for (int i = 0; i < end - group; ++i) {
            const Rgb32* top = words1 + 2 * i;
            const Rgb32* bottom = words2 + 2 * i;
            const Rgb32 any = top[0] | top[1] | (disty != 0 ? bottom[0] | bottom[1] : 0u);
            if ((any >> 24) == 0) {
                out[group + i] = WidePixel{};
                continue;
            }
            const WidePixel wideTop[2] = {WidePixel::Widened(top[0], opaque1),
                                          WidePixel::Widened(top[1], opaque1)};
            WidePixel wideBottom[2] = {};
            if (disty != 0) {
                wideBottom[0] = WidePixel::Widened(bottom[0], opaque2);
                wideBottom[1] = WidePixel::Widened(bottom[1], opaque2);
            }
            out[group + i] = WidePixel::Mixed(wideTop, wideBottom, s.distx[group + i], disty);
        }
    }
}

void Gather(Sampler& s, const Rgb32* row1, const Rgb32* row2, int i, int x) {
    int x2 = 0;
    const int x1 = Clamped(x, s.picture.Width() - 1, x2);
    s.words1[2 * i] = row1[x1];
    s.words1[2 * i + 1] = row1[x2];
    s.words2[2 * i] = row2[x1];
    s.words2[2 * i + 1] = row2[x2];
}

// Where the engine leaves fixed point, a position is a double stepped by the
// inverse scale and its fraction cut to 1/65536ths.
struct Floating {
    int whole;
    std::uint32_t fraction;
};
Floating FloatingAt(double position) {
    const double p = position * 1.0 - 0.5;
    const int whole = static_cast<int>(std::floor(p));
    return {whole, static_cast<std::uint16_t>((p - whole) * 65536)};
}

// A run's pixels sampled from the picture, from a position computed afresh
// at the run's start and stepped from there.
void Fetch(Sampler& s, int x0, int y, int length, WidePixel* out) {
    const PaintedSpans::Run run{x0, y, length, 0, 0};
    const bool fixed = s.tame && FixedPointRun(s.inverse, run);
    // The fixed-point positions only where they fit in an int.
    const int fdx = fixed ? static_cast<int>(s.inverse.m11 * 65536.0) : 0;
    int fx = fixed ? static_cast<int>(FixedX(s.inverse, x0 + 0.5)) - 32768 : 0;
    double floatingX = s.inverse.m11 * (x0 + 0.5) + s.inverse.dx;
    const int fy = fixed ? static_cast<int>(FixedY(s.inverse, y + 0.5)) - 32768 : 0;
    const Floating floatingY = FloatingAt(s.inverse.m22 * (y + 0.5) + s.inverse.dy);
    int y2 = 0;
    const int y1 = Clamped(fixed ? fy >> 16 : floatingY.whole, s.picture.Height() - 1, y2);
    const Rgb32* row1 = s.picture.Row(y1);
    const Rgb32* row2 = s.picture.Row(y2);
    const auto disty = fixed ? static_cast<std::uint32_t>(fy & 0xFFFF) : floatingY.fraction;
    for (int start = 0; start < length; start += kFetchChunk) {
        const int count = std::min(kFetchChunk, length - start);
        for (int i = 0; i < count; ++i) {
            if (fixed) {
                Gather(s, row1, row2, i, fx >> 16);
                s.distx[i] = static_cast<std::uint32_t>(fx & 0xFFFF);
                fx += fdx;
            } else {
                const Floating at = FloatingAt(floatingX);
                Gather(s, row1, row2, i, at.whole);
                s.distx[i] = at.fraction;
                floatingX += s.inverse.m11;
            }
        }
        MixChunk(s, count, disty, out + start);
    }
}

#endif // OSKELT_PAINTED_SCALE

} // namespace

bool PaintedScale::Paints(CSize from, CSize to) {
    return from.cx >= 1 && from.cy >= 1 && to.cx >= 1 && to.cy >= 1 && PaintsEverySize();
}

bool PaintedScale::PaintsEverySize() {
#ifdef OSKELT_PAINTED_SCALE
    return QtUsesAvx2();
#else
    return false;
#endif
}

PixelBuffer PaintedScale::Scaled(const PixelBuffer& picture, int width, int height) {
#ifdef OSKELT_PAINTED_SCALE
    const CSize from(picture.Width(), picture.Height());
    const CSize to(width, height);
    if (picture.IsNull() || !Paints(from, to)) {
        return {};
    }
    const std::vector<PaintedSpans::Span> spans = PaintedSpans::Of(from, to);
    const std::vector<PaintedSpans::Run> runs = PaintedSpans::Runs(spans);
    Sampler sampler{picture, InverseOf(from, to), false, {}, {}, {}};
    sampler.tame = TameMatrix(sampler.inverse);
    PixelBuffer scaled(width, height);
    if (scaled.IsNull()) {
        return {};
    }
    scaled.Fill(0);
    scaled.SetAlpha(true);
    scaled.SetDotsPerMetre(picture.DotsPerMetreX(), picture.DotsPerMetreY());
    sampler.words1.resize(2 * kFetchChunk);
    sampler.words2.resize(2 * kFetchChunk);
    sampler.distx.resize(kFetchChunk);
    std::vector<WidePixel> line(PaintedSpans::kLongestRun);
    for (const PaintedSpans::Run& run : runs) {
        Fetch(sampler, run.x, run.y, run.length, line.data());
        for (int i = run.firstSpan; i < run.endSpan; ++i) {
            const int begin = std::max(spans[i].x, run.x);
            const int end = std::min(spans[i].x + spans[i].length, run.x + run.length);
            if (begin < end) {
                WidePixel::Cover(line.data() + (begin - run.x), end - begin, spans[i].coverage);
            }
        }
        WidePixel::Narrow(line.data(), run.length, scaled.Row(run.y) + run.x);
    }
    return scaled;
#else
    (void)picture;
    (void)width;
    (void)height;
    return {};
#endif
}
