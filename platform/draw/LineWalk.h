#pragma once

#include "platform/draw/RasterSurface.h"
#include "platform/draw/Rgb32.h"

#include <cstdint>

// The one-pixel lines of a surface (RasterSurface::Line and SmoothLine): a
// walk along the longer axis with an exact integer remainder, the line cut to
// the surface's rows and columns before the first pixel without changing
// which pixels and shades a step gives.
class LineWalk {
public:
    LineWalk(const RasterSurface& surface, Rgb32 color) : m_surface(surface), m_color(color) {}

    void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
    void SmoothLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;

private:
    // Steps first .. last of a walk, and whether each step's minor coordinate
    // must still be tested against the surface.
    struct Steps {
        std::int64_t first;
        std::int64_t last;
        bool checkMinor;
    };

    template <bool Smooth>
    void Draw(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
    template <bool Steep, bool Smooth>
    bool StepsInside(std::int64_t a0, std::int64_t b0, std::int64_t da, std::int64_t db,
                     Steps& steps) const;
    template <bool Steep, bool Smooth>
    void Walk(std::int64_t a0, std::int64_t b0, std::int64_t da, std::int64_t db) const;

    RasterSurface m_surface;
    Rgb32 m_color;
};
