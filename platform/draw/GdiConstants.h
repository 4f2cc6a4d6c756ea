#pragma once

#include "platform/core/AfxTypes.h"

// Constants of the drawing services, under their customary names and values,
// so that drawing code reads as it does against any device context.

// Pen styles.
inline constexpr int PS_SOLID = 0;
// Dashes in vector pictures (CSvgDC); raster contexts draw it solid.
inline constexpr int PS_DASH = 1;

// Stock objects for CDC::SelectStockObject. NULL_BRUSH and HOLLOW_BRUSH are the
// same brush: it paints nothing.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int BLACK_PEN = 7;

// Raster operations of CDC::BitBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// System colours for GetSysColorBrush and GetSysColor: the background of a
// window's content and the text on it.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;

// Mapping modes: MM_TEXT is one logical unit per pixel, y downwards.
inline constexpr int MM_TEXT = 1;
