/*
 * Keeps a picture as a pointer, a size and a stride, with shared ownership of the pixels only when
 * it allocated them itself. Pixel access goes row by row through the stride, so pictures over
 * foreign memory with padded rows work like owned ones. Copying the object shares pixels but
 * duplicates size, resolution and alpha; Copy allocates new pixels.
 */
#include "platform/draw/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

PixelBuffer::PixelBuffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Widened before multiplying: 50000 by 50000 is 2,500,000,000 pixels, more than a 32-bit int
    // holds.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Left undefined, as a new bitmap's pixels are: every user fills it first.
    m_owned.reset(new (std::nothrow) Rgb32[count]);
    if (m_owned == nullptr) {
        return;
    }
    // Set only after the allocation succeeded, so a failed one leaves a null picture of size 0 by
    // 0 and loops over its rows do nothing.
    m_bits = m_owned.get();
    m_width = width;
    m_height = height;
    m_stride = static_cast<std::ptrdiff_t>(width) * static_cast<std::ptrdiff_t>(sizeof(Rgb32));
}

PixelBuffer PixelBuffer::Over(Rgb32* bits, int width, int height, std::ptrdiff_t stride) {
    PixelBuffer buffer;
    if (bits == nullptr || width <= 0 || height <= 0) {
        return buffer;
    }
    // m_owned stays empty, so the memory is never freed from here.
    buffer.m_bits = bits;
    buffer.m_width = width;
    buffer.m_height = height;
    buffer.m_stride = stride;
    return buffer;
}

void PixelBuffer::Fill(Rgb32 color) const {
    for (int y = 0; y < m_height; ++y) {
        std::fill_n(Row(y), m_width, color);
    }
}

PixelBuffer PixelBuffer::Copy() const {
    PixelBuffer copy(m_width, m_height);
    // True for a null source as well as for a failed allocation.
    if (copy.IsNull()) {
        return copy;
    }
    for (int y = 0; y < m_height; ++y) {
        // Row by row because the strides may differ: the copy's rows are packed, the source's may
        // not be.
        std::memcpy(copy.Row(y), Row(y), static_cast<std::size_t>(m_width) * sizeof(Rgb32));
    }
    copy.m_dotsPerMetreX = m_dotsPerMetreX;
    copy.m_dotsPerMetreY = m_dotsPerMetreY;
    copy.m_alpha = m_alpha;
    return copy;
}

void PixelBuffer::SetDotsPerMetre(int x, int y) {
    m_dotsPerMetreX = x;
    m_dotsPerMetreY = y;
}

PixelRows PixelBuffer::Rows() const {
    PixelRows rows;
    rows.top = m_bits;
    rows.width = m_width;
    rows.height = m_height;
    rows.stride = m_stride;
    rows.dotsPerMetreX = m_dotsPerMetreX;
    rows.dotsPerMetreY = m_dotsPerMetreY;
    rows.alpha = m_alpha;
    return rows;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.m_width != b.m_width || a.m_height != b.m_height) {
        return false;
    }
    for (int y = 0; y < a.m_height; ++y) {
        // Compares only the pixels of each row, not any padding after them. Two null pictures have
        // no rows and are equal.
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<std::size_t>(a.m_width) * sizeof(Rgb32)) !=
            0) {
            return false;
        }
    }
    return true;
}
