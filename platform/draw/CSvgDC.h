#pragma once

#include "platform/core/CAtomicFile.h"
#include "platform/core/CSize.h"
#include "platform/core/CString.h"
#include "platform/draw/CDC.h"

#include <memory>

class SvgWriter;

// A drawing context that writes what is drawn into it as an SVG picture, in
// the place of a memory context's pixels: a picture that scales without blur.
// The file is written through a CAtomicFile (see there for which names may be
// written and what a failure leaves) by an SvgWriter as it is drawn: each
// call's lines go to the file and are not kept.
//
// The picture has the size given and one unit per pixel, pixel (x, y) the
// square from (x, y) to (x + 1, y + 1). Lines keep the pixel rules of the
// raster contexts: a one-pixel pen draws a line one unit wide between the
// centres of its end pixels, with flat ends (a raster line leaves out its end
// pixel; the centre of that pixel lies on the vector line's end); a wider pen
// of width w strokes w units wide with round ends and joins, centred on the
// pixels' centres for odd widths and on their top-left corners for even ones,
// so that it covers the pixels whose centres lie within w / 2 of the segment,
// as the raster does. A rectangle's outline with a one-pixel pen covers the
// columns left and right - 1 and the rows top and bottom - 1; a fill covers
// its columns and rows. Coordinates are written exactly, whatever their size
// (whole numbers, or halves as 12.5). A dashed pen (PS_DASH) strokes its lines in
// dashes of 6 units with gaps of 4, the round ends of a wide pen's dashes
// included, each polyline's dashes starting at its first point.
class CSvgDC : public CDC {
public:
    CSvgDC();
    ~CSvgDC() override;

    // Begins a picture of size at path, with the default pen and brush; false,
    // with the reason, when the file cannot be begun. title names the picture.
    // A document shows it at shownSize CSS pixels (96 an inch), or at size
    // when shownSize is empty: the size of a picture of a high-density
    // screen's pixels is the one of the plain picture, as a raster picture's
    // dots per inch make it.
    bool Create(const CString& path, CSize size, const CString& title, CString& reason,
                CSize shownSize = CSize());
    // Ends the picture and replaces the file with it; false, with the reason,
    // when it could not be written whole, and the file is then as it was. A
    // write that failed while drawing is told here: drawing goes on, writing
    // nothing more.
    bool Close(CString& reason);
    // Gives the picture up; the file stays as it was.
    void Abort();

    // The name of an SVG file: the extension .svg in any case.
    static bool IsSvgName(const CString& path);

protected:
    void VectorFill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    Rgb32 color) override;
    void VectorOutline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       Rgb32 color, int width) override;
    void VectorLines(const CPoint* points, const DWORD* counts, int count, CPoint origin,
                     Rgb32 color, int width) override;

private:
    void End();

    CAtomicFile m_file;
    std::unique_ptr<SvgWriter> m_writer;
};
