#pragma once

// A view on a document, as the framework wires them, for the view's tests.

#include "math/Vector3.h"
#include "platform/core/CArchive.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/QtPixels.h"
#include "scene/COskeltDoc.h"
#include "tests/support/PixelPicture.h"
#include "tests/support/PlatformTestSupport.h"
#include "view/COskeltView.h"

#include <QImage>

#include <string_view>

// An empty scene whose extent is given, as a loaded scene would leave it.
class SizedDoc : public COskeltDoc {
public:
    explicit SizedDoc(const Vector3& size) {
        OnNewDocument();
        SetSceneSize(size);
    }
};

// A drag with the left button from one point to another, released there,
// through the view's handlers.
inline void Drag(COskeltView& view, CPoint from, CPoint to) {
    view.OnLButtonDown(MK_LBUTTON, from);
    view.OnMouseMove(MK_LBUTTON, to);
    view.OnLButtonUp(0, to);
}

// Whether a pixel of image at (x, y) or one of its eight neighbours is not
// white, the background of the tests' scenes.
inline bool PaintedNear(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.valid(p) && image.pixel(p) != 0xFFFFFFFF) {
                return true;
            }
        }
    }
    return false;
}

class ViewFixture {
public:
    RecordingHost host;
    COskeltDoc doc;
    COskeltView view;

    ViewFixture() { doc.OnNewDocument(); }

    void Load(std::string_view bytes) {
        CArchive ar(bytes, CArchive::load);
        doc.Serialize(ar);
    }

    // Attaches the document and gives the view its initial update.
    void Start(COskeltDoc& document) {
        view.SetDocument(&document);
        view.OnInitialUpdate();
    }
    void Start() { Start(doc); }

    // One paint, as the window's paint handling makes it, of the picture's
    // size in its pixels; returns what it showed.
    QImage Paint() {
        const CSize size = view.GetPictureSize();
        QImage window(size.cx, size.cy, QImage::Format_RGB32);
        window.fill(qRgb(255, 0, 255));
        PixelBuffer dcPixels = QtPixels::Over(window);
        CPaintDC dc(dcPixels);
        view.OnDraw(&dc);
        return window;
    }
};
