#pragma once

#include "platform/draw/PixelRows.h"
#include "platform/draw/Rgb32.h"

#include <cstddef>
#include <memory>

// A raster picture: height rows of width Rgb32 words, top row first, each row
// Stride() bytes after the one above. Copies share the pixels, as the bitmap
// and the contexts that draw into one picture do: Copy() makes a picture of
// its own. A null picture (no pixels) is what the default gives.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // width × height pixels, their content undefined, at 96 dots per inch;
    // a null picture for a side of 0 or less or when the memory cannot be had.
    PixelBuffer(int width, int height);

    // A picture over memory that someone else owns and keeps as long as this
    // and every copy of it lives (a window system's image, say).
    static PixelBuffer Over(Rgb32* bits, int width, int height, std::ptrdiff_t stride);

    bool IsNull() const { return m_bits == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::ptrdiff_t Stride() const { return m_stride; }

    // Row y (0 .. Height() - 1). Pixels are written through copies too: the
    // picture is one, whoever holds it.
    Rgb32* Row(int y) const {
        return reinterpret_cast<Rgb32*>(reinterpret_cast<unsigned char*>(m_bits) + y * m_stride);
    }
    unsigned char* Bits() const { return reinterpret_cast<unsigned char*>(m_bits); }
    Rgb32 Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, Rgb32 color) const { Row(y)[x] = color; }
    void Fill(Rgb32 color) const;

    // A picture of its own with the same pixels, resolution and alpha.
    PixelBuffer Copy() const;

    // The resolution a file written from the picture records.
    int DotsPerMetreX() const { return m_dotsPerMetreX; }
    int DotsPerMetreY() const { return m_dotsPerMetreY; }
    void SetDotsPerMetre(int x, int y);

    // The words are 0xAARRGGBB with a straight alpha rather than 0xffRRGGBB.
    bool HasAlpha() const { return m_alpha; }
    void SetAlpha(bool alpha) { m_alpha = alpha; }

    // What keeps the pixels alive: sharing it keeps them for a view of them
    // made elsewhere (a window system's image over the same memory). Null
    // for a picture over someone else's memory and for a null picture.
    std::shared_ptr<const void> Keeper() const { return m_owned; }

    // The rows as the picture writers take them.
    PixelRows Rows() const;

    // The same size and the same words (resolution and alpha aside).
    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    std::shared_ptr<Rgb32[]> m_owned;
    Rgb32* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
    int m_dotsPerMetreX = 3780;
    int m_dotsPerMetreY = 3780;
    bool m_alpha = false;
};
