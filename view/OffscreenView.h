#pragma once

#include "math/Matrix4.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/CSize.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "view/Camera.h"
#include "view/HiddenLineMode.h"
#include "view/ParametersEditor.h"
#include "view/PictureSource.h"
#include "view/PixelScale.h"
#include "view/StandardView.h"

#include <memory>
#include <string>
#include <string_view>

class COskeltDoc;
class WireframeRenderer;
class WorkerThreads;

// The view of a document without a window, for the modes that only write
// pictures: the window's view (COskeltView) at a screen ratio of 1 with its
// camera, its picture and its camera commands, as its mouse, wheel, keys and
// menu give them, drawn by the same ScenePicture into a bitmap of the same
// size. It has no window system underneath, and is not drawn in the
// background: UpdatePicture draws what the camera shows now.
class OffscreenView : public PictureSource {
public:
    // A view of doc, which must outlive it, at scale (0 for the screen's,
    // which is 1 here), as SetScale, SetSmoothLines and SetHiddenLines set
    // the window's view; Start gives it its initial update.
    OffscreenView(COskeltDoc& doc, double scale, bool smooth, HiddenLineMode hidden);
    ~OffscreenView() override;
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // The initial update: a picture of the document's size at the scale, the
    // viewport and projection of that size, the camera placed.
    void Start();

    COskeltDoc* GetDocument() const override { return &m_doc; }
    CSize GetPictureSize() const override;
    void UpdatePicture() override;
    const CBitmap& GetPicture() const override { return m_picture; }
    void DrawPictureInto(CDC& dc, bool background) override;
    const Camera& GetCamera() const override { return m_camera; }

    bool HasPicture() const { return m_picture.IsValid(); }
    // The picture of the camera now, drawn when it is not, handed over to be
    // read on another thread: from now on the view draws into a second
    // picture of its own, and a picture handed over before is drawn into
    // again only once no copy of it is held anywhere. False, with nothing
    // handed over, when the memory for a second picture cannot be had.
    bool HandOverPicture(PixelBuffer& picture);
    const CRect& GetViewport() const { return m_camera.GetViewport(); }
    const Matrix4& GetRotation() const { return m_camera.GetRotation(); }

    // The camera commands. A drag from one point to another with button held
    // (MK_LBUTTON turns, MK_MBUTTON pans), in logical pixels, as the window's
    // view takes a press, one move and the release.
    void Drag(CPoint from, CPoint to, UINT button);
    // One wheel message of zDelta.
    void Wheel(short zDelta);
    // View > Parameters confirmed with values.
    void SetParameters(const ViewParameters& values);
    // View > Initialize.
    void Initialize();
    void ShowStandardView(StandardView view);
    // View > Orthographic, which switches it.
    void ToggleOrthographic();
    // A turn about the scene axis (0 x, 1 y, 2 z) by degrees.
    void Rotate(int axis, double degrees);
    void SetRotation(const Matrix4& rotation);
    // The camera of a CameraJson text; false, with the reason, leaving the
    // camera as it was, when the text will not do.
    bool ApplyCamera(std::string_view text, std::string& reason);

private:
    WireframeRenderer& Renderer();
    void Changed() { m_pictureValid = false; }

    COskeltDoc& m_doc;
    double m_scale;
    bool m_smoothLines;
    HiddenLineMode m_hiddenLines;
    Camera m_camera;
    PixelScale m_pixelScale;
    CBitmap m_picture;
    // The picture handed over before, or none.
    CBitmap m_spare;
    CDC m_pictureDC;
    bool m_pictureValid = false;
    std::unique_ptr<WorkerThreads> m_threads;
    std::unique_ptr<WireframeRenderer> m_renderer;
};
