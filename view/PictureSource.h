#pragma once

#include "platform/core/CSize.h"

class CBitmap;
class CDC;
class COskeltDoc;
class Camera;

// What a picture is written from (File > Export Picture, --output): a view of
// a document, in a window (COskeltView) or without one (OffscreenView).
class PictureSource {
public:
    virtual ~PictureSource() = default;

    // The document, or null when the view has none.
    virtual COskeltDoc* GetDocument() const = 0;
    // The picture's size in its pixels.
    virtual CSize GetPictureSize() const = 0;
    // Draws the off-screen picture when the camera or the document changed it.
    virtual void UpdatePicture() = 0;
    // The off-screen picture as it was last drawn.
    virtual const CBitmap& GetPicture() const = 0;
    // The picture of the camera now drawn into dc (a vector context, say),
    // cleared with the window's colour first when background is true.
    virtual void DrawPictureInto(CDC& dc, bool background) = 0;
    virtual const Camera& GetCamera() const = 0;

protected:
    PictureSource() = default;
    PictureSource(const PictureSource&) = default;
    PictureSource& operator=(const PictureSource&) = default;
};
