#pragma once

#include "platform/core/CRect.h"
#include "platform/core/CSize.h"
#include "view/PixelScale.h"

class Camera;
class COskeltView;
class ViewPicture;
class ViewState;

// The size and device pixel ratio of the view's picture, and the camera's
// viewport and projection that follow from them: the ratio asked for (given,
// or the screen's), the picture made at it (or at 1 when it cannot be), the
// picture fitted to the window. The view owns one and forwards its scale,
// resize and screen-change calls to it.
class PictureGeometry {
public:
    PictureGeometry(COskeltView& view, ViewState& state, Camera& camera, ViewPicture& picture);
    PictureGeometry(const PictureGeometry&) = delete;
    PictureGeometry& operator=(const PictureGeometry&) = delete;

    // The ratio to draw at; 0 follows the screen. Takes effect at once after
    // the initial update.
    void SetScale(double ratio);
    double GetScale() const { return m_scale; }
    // The scale the camera and the next rebuild draw at.
    const PixelScale& GetPixelScale() const { return m_pixelScale; }

    // The picture's size in logical pixels: the client area's with
    // SetFitToWindow (when it has one), else the document's.
    CSize LogicalPictureSize() const;
    // The viewport for LogicalPictureSize() at GetPixelScale(); unset
    // without a document.
    CRect ComputeViewport() const;

    // The picture anew at the asked ratio, or at 1 when none can be made at it
    // and the view follows the screen, with the camera's geometry for it.
    void RenewPicture();
    void OnDevicePixelRatioChanged();

    void SetFitToWindow(bool fit);
    bool IsFitToWindow() const { return m_fitToWindow; }
    void OnSize();

private:
    // The ratio asked for: the given one, or the screen's within the bounds.
    double AskedRatio() const;
    // The camera's viewport and projection for scale; the camera's place
    // and the clipping distances stay.
    void SetGeometry(const PixelScale& scale);

    COskeltView& m_view;
    ViewState& m_state;
    Camera& m_camera;
    ViewPicture& m_picture;
    double m_scale = 0;
    // The asked ratio the geometry was last set for, and the scale it got.
    double m_askedRatio = 1;
    PixelScale m_pixelScale;
    bool m_fitToWindow = false;
    // The logical picture size the picture was last made for.
    CSize m_fittedSize;
};
