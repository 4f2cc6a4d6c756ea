#include "platform/draw/SmoothScale.h"

#include "platform/draw/PremultipliedAlpha.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The weights of the old pixels that make one new pixel sum to this.
constexpr std::uint32_t kWhole = 1u << 14;

// The four bytes of a word, blue first, each widened for sums.
using Lanes = std::array<std::uint32_t, 4>;

// Where each new pixel of one side takes its old ones from.
struct Side {
    // The side grows (or keeps its length): pixels are mixed from two.
    bool grows = false;
    // The first old pixel of each new one.
    std::vector<int> first;
    // Growing: the share of the next old pixel in 1/256ths (0 at the ends).
    // Shrinking: the share of each whole old pixel in the upper 16 bits, that
    // of the first in the lower, both in 1/16384ths.
    std::vector<std::uint32_t> weight;
};

Side SideOf(int from, int to) {
    Side side;
    side.grows = to >= from;
    side.first.resize(static_cast<std::size_t>(to));
    side.weight.resize(static_cast<std::size_t>(to));
    // Positions in 1/65536ths of an old pixel; a growing side starts half a
    // new pixel in, which is left of the first old pixel's centre.
    const std::int64_t step = (std::int64_t{from} << 16) / to;
    std::int64_t at = side.grows ? 0x8000LL * from / to - 0x8000 : 0;
    const std::int64_t share = ((std::int64_t{to} << 14) + from - 1) / from;
    for (std::size_t i = 0; i < side.first.size(); ++i) {
        const std::int64_t pixel = at >> 16;
        side.first[i] = static_cast<int>(std::max<std::int64_t>(0, pixel));
        if (side.grows) {
            side.weight[i] = pixel < 0 || pixel >= from - 1 ? 0 : (at >> 8) & 0xFF;
        } else {
            side.weight[i] = static_cast<std::uint32_t>(
                (((0x10000 - (at & 0xFFFF)) * share) >> 16) | (share << 16));
        }
        at += step;
    }
    return side;
}

void Add(Lanes& sum, Rgb32 word, std::uint32_t weight) {
    for (int k = 0; k < 4; ++k) {
        sum[k] += ((word >> (8 * k)) & 0xFFu) * weight;
    }
}

// The weighted sum of old pixels from pixel on, step words apart, at most
// count of them: the first at its own share, the rest whole until the last
// takes what is left of kWhole.
Lanes Run(const Rgb32* pixel, std::ptrdiff_t step, int count, std::uint32_t weight) {
    const std::uint32_t first = weight & 0xFFFFu;
    const std::uint32_t whole = weight >> 16;
    Lanes sum{};
    Add(sum, *pixel, first);
    std::uint32_t left = kWhole - first;
    int read = 1;
    for (; left > whole; left -= whole) {
        pixel += read < count ? step : 0;
        read += 1;
        Add(sum, *pixel, whole);
    }
    pixel += read < count ? step : 0;
    Add(sum, *pixel, left);
    return sum;
}

// a at 256 - share and b at share, in 1/256ths, truncated.
Lanes Mix(const Lanes& a, const Lanes& b, std::uint32_t share) {
    Lanes mixed{};
    for (int k = 0; k < 4; ++k) {
        mixed[k] = (a[k] * (256 - share) + b[k] * share) >> 8;
    }
    return mixed;
}

Lanes Bytes(Rgb32 word) {
    return {word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu, word >> 24};
}

Rgb32 Word(const Lanes& lanes, int shift) {
    Rgb32 word = 0;
    for (int k = 0; k < 4; ++k) {
        word |= std::min<std::uint32_t>(lanes[k] >> shift, 255) << (8 * k);
    }
    return word;
}

// One new pixel from the old picture, the sides' tables at x and y.
class Sampler {
public:
    Sampler(const PixelBuffer& from, const Side& across, const Side& down)
        : m_from(from), m_across(across), m_down(down),
          m_stride(from.Stride() / static_cast<std::ptrdiff_t>(sizeof(Rgb32))) {}

    Rgb32 At(std::size_t x, std::size_t y) const {
        const int column = m_across.first[x];
        const int row = m_down.first[y];
        const Rgb32* pixel = m_from.Row(row) + column;
        const std::uint32_t wx = m_across.weight[x];
        const std::uint32_t wy = m_down.weight[y];
        if (m_across.grows && m_down.grows) {
            // Between four pixels, down first and then across.
            Lanes left = Bytes(pixel[0]);
            if (wy > 0) {
                left = Mix(left, Bytes(pixel[m_stride]), wy);
            }
            if (wx == 0) {
                return Word(left, 0);
            }
            Lanes right = Bytes(pixel[1]);
            if (wy > 0) {
                right = Mix(right, Bytes(pixel[m_stride + 1]), wy);
            }
            return Word(Mix(left, right, wx), 0);
        }
        if (m_across.grows) {
            const int rows = m_from.Height() - row;
            Lanes sum = Run(pixel, m_stride, rows, wy);
            if (wx > 0) {
                sum = Mix(sum, Run(pixel + 1, m_stride, rows, wy), wx);
            }
            return Word(sum, 14);
        }
        const int columns = m_from.Width() - column;
        if (m_down.grows) {
            Lanes sum = Run(pixel, 1, columns, wx);
            if (wy > 0) {
                sum = Mix(sum, Run(pixel + m_stride, 1, columns, wx), wy);
            }
            return Word(sum, 14);
        }
        return Word(BothShrink(pixel, columns, m_from.Height() - row, wx, wy), 24);
    }

private:
    // The rows' sums, each cut to 4 fewer bits, summed at the rows' shares.
    Lanes BothShrink(const Rgb32* pixel, int columns, int rows, std::uint32_t wx,
                     std::uint32_t wy) const {
        const std::uint32_t first = wy & 0xFFFFu;
        const std::uint32_t whole = wy >> 16;
        Lanes sum{};
        const auto addRow = [&](std::uint32_t weight) {
            const Lanes row = Run(pixel, 1, columns, wx);
            for (int k = 0; k < 4; ++k) {
                sum[k] += (row[k] >> 4) * weight;
            }
        };
        addRow(first);
        std::uint32_t left = kWhole - first;
        int read = 1;
        for (; left > whole; left -= whole) {
            pixel += read < rows ? m_stride : 0;
            read += 1;
            addRow(whole);
        }
        pixel += read < rows ? m_stride : 0;
        addRow(left);
        return sum;
    }

    const PixelBuffer& m_from;
    const Side& m_across;
    const Side& m_down;
    std::ptrdiff_t m_stride;
};

} // namespace

PixelBuffer SmoothScale::Scaled(const PixelBuffer& picture, int width, int height) {
    PixelBuffer scaled(width, height);
    if (scaled.IsNull() || picture.IsNull()) {
        return {};
    }
    scaled.SetDotsPerMetre(picture.DotsPerMetreX(), picture.DotsPerMetreY());
    PixelBuffer from = picture;
    if (picture.HasAlpha()) {
        from = picture.Copy();
        if (from.IsNull()) {
            return {};
        }
        PremultipliedAlpha::Premultiply(from);
    }
    const Side across = SideOf(from.Width(), width);
    const Side down = SideOf(from.Height(), height);
    const Sampler sampler(from, across, down);
    // An opaque picture's alpha may come out of the sums a little short.
    const Rgb32 opaque = picture.HasAlpha() ? 0 : 0xFF000000u;
    for (int y = 0; y < height; ++y) {
        Rgb32* row = scaled.Row(y);
        for (int x = 0; x < width; ++x) {
            row[x] = sampler.At(static_cast<std::size_t>(x), static_cast<std::size_t>(y)) | opaque;
        }
    }
    if (picture.HasAlpha()) {
        scaled.SetAlpha(true);
        PremultipliedAlpha::Unpremultiply(scaled);
    }
    return scaled;
}
