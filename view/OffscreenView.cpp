/*
 * Camera commands change m_camera and mark the picture stale; it is drawn again only when
 * UpdatePicture or HandOverPicture asks for it, so several commands in a row cost one drawing.
 * Start has to come first, as it makes the bitmap and its context and gives the camera its
 * viewport and projection. HandOverPicture passes the finished pixels to a reader and goes on with
 * a second bitmap.
 */
#include "view/OffscreenView.h"

#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "scene/COskeltDoc.h"
#include "view/CameraJson.h"
#include "view/CameraMoves.h"
#include "view/ScenePicture.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <algorithm>

OffscreenView::OffscreenView(COskeltDoc& doc, double scale, bool smooth, HiddenLineMode hidden)
    : m_doc(doc), m_scale(scale), m_smoothLines(smooth), m_hiddenLines(hidden) {}

OffscreenView::~OffscreenView() {
    // The context goes before the picture it holds.
    m_pictureDC.DeleteDC();
}

void OffscreenView::Start() {
    // The window's view at a screen's ratio, which is 1 without a screen.
    const double ratio =
        m_scale > 0 ? m_scale : std::clamp(1.0, PixelScale::kMinRatio, PixelScale::kMaxRatio);
    const CSize size = m_doc.GetPictureSize();
    m_pictureDC.DeleteDC();
    m_pictureDC.CreateCompatibleDC(nullptr);
    // The viewport follows the scale MakeBitmap returns, the one the bitmap was made at, rather
    // than the ratio asked for.
    m_pixelScale = ScenePicture::MakeBitmap(m_picture, m_pictureDC, size, ratio, m_scale == 0);
    m_camera.SetViewport(Camera::ComputeViewport(size, m_pixelScale));
    m_camera.SetupProjection();
    m_camera.Initialize(m_doc.GetSceneSize());
    Changed();
}

CSize OffscreenView::GetPictureSize() const {
    // Rounded half up: 301 logical pixels at a ratio of 1.5 make 452.
    return m_pixelScale.Size(m_doc.GetPictureSize());
}

WireframeRenderer& OffscreenView::Renderer() {
    if (m_renderer == nullptr) {
        // Made at the first drawing. The renderer refers to the threads, so they are declared
        // before it and outlive it.
        m_threads = std::make_unique<WorkerThreads>();
        m_renderer = std::make_unique<WireframeRenderer>(*m_threads);
    }
    return *m_renderer;
}

void OffscreenView::UpdatePicture() {
    if (m_pictureValid) {
        return;
    }
    DrawPictureInto(m_pictureDC, true);
    m_pictureValid = true;
}

bool OffscreenView::HandOverPicture(PixelBuffer& picture) {
    UpdatePicture();
    const CSize size = m_picture.GetSize();
    // The spare's own bitmap and the copy Keeper makes: nobody else reads it.
    if (m_spare.GetSize() != size || m_spare.GetImage().Keeper().use_count() != 2) {
        // A count above 2 means a reader still holds the earlier picture: its copy keeps those
        // pixels while the spare gets new ones.
        m_spare.DeleteObject();
        if (!m_spare.CreateCompatibleBitmap(&m_pictureDC, size.cx, size.cy)) {
            // m_picture has not been touched, so the view keeps its valid picture.
            return false;
        }
        m_spare.SetPixelRatio(m_pixelScale.GetRatio());
    }
    picture = m_picture.GetImage();
    m_picture.Swap(m_spare);
    // Without this the context could go on drawing into the pixels just handed over. The bitmap
    // now in m_picture holds an older drawing or none, hence Changed.
    m_pictureDC.SelectObject(&m_picture);
    Changed();
    return true;
}

void OffscreenView::DrawPictureInto(CDC& dc, bool background) {
    const ScenePicture picture(m_doc, m_doc.GetPictureSize(), m_camera,
                               {m_pixelScale, m_smoothLines, m_hiddenLines, 0, 1});
    picture.Draw(dc, background ? GetSysColorBrush(COLOR_WINDOW) : nullptr, Renderer());
}

void OffscreenView::Drag(CPoint from, CPoint to, UINT button) {
    const bool moved = button == MK_MBUTTON
                           ? CameraMoves::Pan(m_camera, from, to, m_pixelScale.GetRatio())
                           : CameraMoves::Turn(m_camera, m_doc, from, to);
    // A drag that does not move the camera leaves the picture valid.
    if (moved) {
        Changed();
    }
}

void OffscreenView::Wheel(short zDelta) {
    CameraMoves::Wheel(m_camera, m_doc, zDelta);
    Changed();
}

void OffscreenView::SetParameters(const ViewParameters& values) {
    CameraMoves::SetParameters(m_camera, m_doc, values);
    Changed();
}

void OffscreenView::Initialize() {
    m_camera.Initialize(m_doc.GetSceneSize());
    Changed();
}

void OffscreenView::ShowStandardView(StandardView view) {
    m_camera.SetStandardView(view);
    Changed();
}

void OffscreenView::ToggleOrthographic() {
    m_camera.SetOrthographic(!m_camera.IsOrthographic());
    Changed();
}

void OffscreenView::Rotate(int axis, double degrees) {
    CameraMoves::Rotate(m_camera, axis, degrees);
    Changed();
}

void OffscreenView::SetRotation(const Matrix4& rotation) {
    m_camera.SetRotation(rotation);
    Changed();
}

bool OffscreenView::ApplyCamera(std::string_view text, std::string& reason) {
    if (!CameraJson::Read(text, m_camera, reason)) {
        return false;
    }
    Changed();
    return true;
}
