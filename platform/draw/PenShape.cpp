#include "platform/draw/PenShape.h"

#include "platform/draw/Capsule.h"
#include "platform/draw/PixelBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

static_assert(PenShape::kReach == SmoothPenTable::kReach);

namespace {

// One block of a program: value at each of the offsets, written out.
template <typename T, std::size_t... N>
void StoreBlock(unsigned char* at, const std::int32_t* offsets, T value,
                std::index_sequence<N...>) {
    (std::memcpy(at + offsets[N], &value, sizeof value), ...);
}

} // namespace

PenShape::PenShape(int width, bool smooth, std::ptrdiff_t stride) {
    if (width < (smooth ? 2 : 0) || width > kMaxWidth) {
        return;
    }
    m_width = width;
    m_smooth = smooth;
    const bool walk = width <= 1;
    // As WideLine and SmoothWideLine place them: the centre line on the
    // pixels' centres for odd widths, on the corner above and left for even.
    const double offset = width % 2 == 0 ? -0.5 : 0.0;
    const double r = smooth ? width * 0.5 + 0.5 : width * 0.5;
    // The first end far enough from the scratch surface's edges that nothing
    // is clipped; only the rows' spans are taken, no pixel is drawn (but
    // those of the one-pixel walks, which are read back).
    const int margin = width / 2 + 3;
    const int side = 2 * (kReach + margin) + 1;
    const int origin = kReach + margin;
    PixelBuffer scratch(side, side);
    scratch.Fill(0);
    RasterSurface surface(scratch);
    m_start.reserve(kSide * kSide + 1);
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            m_start.push_back(static_cast<int>(m_spans.size()));
            if (dx == 0 && dy == 0) {
                continue; // a line of length 0 paints nothing
            }
            if (walk) {
                AddWalkSpans(dx, dy, surface, origin);
                continue;
            }
            const double ax = origin + offset;
            const double ay = origin + offset;
            Capsule(ax, ay, ax + dx, ay + dy, r)
                .Rows(surface, [&](std::int64_t y, std::int64_t first, std::int64_t last) {
                    m_spans.push_back({static_cast<int>(y - origin),
                                       static_cast<int>(first - origin),
                                       static_cast<int>(last - origin)});
                });
        }
    }
    m_start.push_back(static_cast<int>(m_spans.size()));
    MakeBoxes();
    if (smooth) {
        std::vector<SmoothPenTable::Run> runs;
        runs.reserve(m_spans.size());
        for (const Span& span : m_spans) {
            runs.push_back({span.row, span.first, span.last});
        }
        m_table = SmoothPenTable(width, runs, m_start);
    }
    if (stride > 0 && !smooth) {
        MakePrograms(stride);
    }
}

void PenShape::MakeBoxes() {
    for (std::size_t k = 0; k + 1 < m_start.size(); ++k) {
        Box box;
        for (int n = m_start[k]; n < m_start[k + 1]; ++n) {
            const Span& at = m_spans[static_cast<std::size_t>(n)];
            const bool first = n == m_start[k];
            box.top = first ? at.row : std::min(box.top, at.row);
            box.bottom = first ? at.row : std::max(box.bottom, at.row);
            box.left = first ? at.first : std::min(box.left, at.first);
            box.right = first ? at.last : std::max(box.right, at.last);
        }
        m_boxes.push_back(box);
    }
}

void PenShape::AddWalkSpans(int dx, int dy, RasterSurface& scratch, int origin) {
    constexpr Rgb32 kMark = 0xFFFFFFFF;
    scratch.Line(origin, origin, origin + dx, origin + dy, kMark);
    for (int y = 0; y < scratch.Height(); ++y) {
        Rgb32* const row = scratch.Row(y);
        for (int x = 0; x < scratch.Width(); ++x) {
            if (row[x] != kMark) {
                continue;
            }
            int last = x;
            while (last + 1 < scratch.Width() && row[last + 1] == kMark) {
                ++last;
            }
            m_spans.push_back({y - origin, x - origin, last - origin});
            std::fill(row + x, row + last + 1, Rgb32{0});
            x = last;
        }
    }
}

// A span of two pixels or more is covered by stores of two, the last one
// overlapping the one before when the span is odd; a span of one by a store
// of one. Every store lies inside its span, so the stores write the spans'
// pixels and no other, some twice with the same colour, which leaves the
// same picture: the pen is opaque.
void PenShape::MakePrograms(std::ptrdiff_t stride) {
    std::vector<Program> programs;
    std::vector<std::int64_t> pairs;
    std::vector<std::int64_t> singles;
    const auto pad = [](std::vector<std::int64_t>& stores, int from, int block) {
        const auto count = static_cast<int>(stores.size()) - from;
        const int blocks = (count + block - 1) / block;
        if (count > 0) {
            stores.resize(static_cast<std::size_t>(from + blocks * block), stores.back());
        }
        return blocks;
    };
    for (std::size_t k = 0; k + 1 < m_start.size(); ++k) {
        Program program;
        program.pairs = static_cast<int>(pairs.size());
        program.singles = static_cast<int>(singles.size());
        for (int n = m_start[k]; n < m_start[k + 1]; ++n) {
            const Span& at = m_spans[static_cast<std::size_t>(n)];
            const auto offset = [&](int column) {
                return std::int64_t{at.row} * stride + std::int64_t{column} * 4;
            };
            if (at.first == at.last) {
                singles.push_back(offset(at.first));
                continue;
            }
            for (int x = at.first; x + 1 <= at.last; x += 2) {
                pairs.push_back(offset(x));
            }
            if ((at.last - at.first) % 2 == 0) {
                pairs.push_back(offset(at.last - 1));
            }
        }
        program.pairBlocks = pad(pairs, program.pairs, kPairBlock);
        program.singleBlocks = pad(singles, program.singles, kSingleBlock);
        programs.push_back(program);
    }
    const auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    };
    if (!std::all_of(pairs.begin(), pairs.end(), fits) ||
        !std::all_of(singles.begin(), singles.end(), fits)) {
        return;
    }
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const Box& box = m_boxes[static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach)];
            if (box.top <= box.bottom) {
                m_beyond =
                    std::max({m_beyond, std::min(0, dy) - box.top, box.bottom - std::max(0, dy),
                              std::min(0, dx) - box.left, box.right - std::max(0, dx)});
            }
        }
    }
    m_pairs.assign(pairs.begin(), pairs.end());
    m_singles.assign(singles.begin(), singles.end());
    m_programs = std::move(programs);
    m_stride = stride;
}

bool PenShape::Draw(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1, Rgb32 color) const {
    if (m_programs.empty() || surface.Stride() != m_stride) {
        return DrawSpans(surface, x0, y0, x1, y1, color);
    }
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const auto w = static_cast<std::uint64_t>(surface.Width());
    const auto h = static_cast<std::uint64_t>(surface.Height());
    // The tests of Visit, negative values failing as large unsigned ones.
    if (static_cast<std::uint64_t>(dx + kReach) > 2 * kReach ||
        static_cast<std::uint64_t>(dy + kReach) > 2 * kReach ||
        static_cast<std::uint64_t>(x0) >= w || static_cast<std::uint64_t>(x1) >= w ||
        static_cast<std::uint64_t>(y0) >= h || static_cast<std::uint64_t>(y1) >= h) {
        return false;
    }
    const auto k = static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach);
    const Box& box = m_boxes[k];
    if (y0 + box.top < surface.Top() || y0 + box.bottom >= surface.Bottom() || x0 + box.left < 0 ||
        static_cast<std::uint64_t>(x0 + box.right) >= w) {
        return DrawSpans(surface, x0, y0, x1, y1, color);
    }
    // Every span inside the surface's rows and columns, uncut.
    Store(surface.Bits() + static_cast<std::ptrdiff_t>(y0) * m_stride +
              static_cast<std::ptrdiff_t>(x0) * 4,
          k, color);
    return true;
}

DWORD PenShape::DrawRun(const RasterSurface& surface, const CPoint* points, DWORD from, DWORD to,
                        std::int64_t ox, std::int64_t oy, Rgb32 color) const {
    // A line whose ends both lie m_beyond inside the surface's rows and
    // columns has all its pixels in them (and its ends in the image): Draw
    // would store its program. A point's test is made once for the two
    // lines it ends.
    const std::int64_t left = m_beyond - ox;
    const std::int64_t top = surface.Top() + m_beyond - oy;
    const std::int64_t columns = std::int64_t{surface.Width()} - 2 * std::int64_t{m_beyond};
    const std::int64_t rows =
        std::int64_t{surface.Bottom()} - surface.Top() - 2 * std::int64_t{m_beyond};
    if (m_programs.empty() || surface.Stride() != m_stride || columns <= 0 || rows <= 0 ||
        from >= to) {
        return from;
    }
    const auto inside = [&](const CPoint& p) {
        return static_cast<std::uint64_t>(p.x - left) < static_cast<std::uint64_t>(columns) &&
               static_cast<std::uint64_t>(p.y - top) < static_cast<std::uint64_t>(rows);
    };
    unsigned char* const bits = surface.Bits();
    bool startInside = inside(points[from]);
    for (DWORD n = from; n < to; ++n) {
        const CPoint& a = points[n];
        const CPoint& b = points[n + 1];
        const std::int64_t dx = std::int64_t{b.x} - a.x;
        const std::int64_t dy = std::int64_t{b.y} - a.y;
        const bool endInside = inside(b);
        if (!startInside || !endInside || static_cast<std::uint64_t>(dx + kReach) > 2 * kReach ||
            static_cast<std::uint64_t>(dy + kReach) > 2 * kReach) {
            return n;
        }
        Store(bits + static_cast<std::ptrdiff_t>(a.y + oy) * m_stride +
                  static_cast<std::ptrdiff_t>(a.x + ox) * 4,
              static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach), color);
        startInside = endInside;
    }
    return to;
}

void PenShape::Store(unsigned char* at, std::size_t k, Rgb32 color) const {
    const Program& program = m_programs[k];
    const std::uint64_t two = (std::uint64_t{color} << 32) | color;
    const std::int32_t* pair = m_pairs.data() + program.pairs;
    for (int b = 0; b < program.pairBlocks; ++b, pair += kPairBlock) {
        StoreBlock(at, pair, two, std::make_index_sequence<kPairBlock>());
    }
    const std::int32_t* single = m_singles.data() + program.singles;
    for (int b = 0; b < program.singleBlocks; ++b, single += kSingleBlock) {
        StoreBlock(at, single, color, std::make_index_sequence<kSingleBlock>());
    }
}

bool PenShape::DrawSpans(const RasterSurface& surface, std::int64_t x0, std::int64_t y0,
                         std::int64_t x1, std::int64_t y1, Rgb32 color) const {
    return Visit(surface, x0, y0, x1, y1,
                 [&surface, color](std::int64_t y, std::int64_t first, std::int64_t last) {
                     // Visit's spans lie in the surface's rows and columns.
                     Rgb32* const row = surface.Row(y);
                     std::fill(row + first, row + last + 1, color);
                 });
}
