#include "view/PictureGeometry.h"

#include "platform/draw/GdiConstants.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/Camera.h"
#include "view/ViewPicture.h"
#include "view/ViewState.h"

#include <algorithm>

PictureGeometry::PictureGeometry(COskeltView& view, ViewState& state, Camera& camera,
                                 ViewPicture& picture)
    : m_view(view), m_state(state), m_camera(camera), m_picture(picture) {}

void PictureGeometry::SetScale(double ratio) {
    m_scale = ratio;
    OnDevicePixelRatioChanged();
}

double PictureGeometry::AskedRatio() const {
    if (m_scale > 0) {
        return m_scale;
    }
    return std::clamp(m_view.GetDevicePixelRatio(), PixelScale::kMinRatio, PixelScale::kMaxRatio);
}

CRect PictureGeometry::ComputeViewport() const {
    const COskeltDoc* doc = m_view.GetDocument();
    if (doc == nullptr) {
        return {};
    }
    return Camera::ComputeViewport(LogicalPictureSize(), m_pixelScale);
}

void PictureGeometry::RenewPicture() {
    m_fittedSize = LogicalPictureSize();
    CDC* windowDC = m_view.GetDC();
    // The screen's ratio gives way to 1 when no picture can be made at it.
    const PixelScale scale = m_picture.Make(windowDC, m_fittedSize, AskedRatio(), m_scale == 0);
    m_view.ReleaseDC(windowDC);
    SetGeometry(scale);
}

void PictureGeometry::SetGeometry(const PixelScale& scale) {
    m_askedRatio = AskedRatio();
    m_pixelScale = scale;
    m_camera.SetViewport(ComputeViewport());
    m_camera.SetupProjection();
}

void PictureGeometry::OnDevicePixelRatioChanged() {
    // While the document changes (a message box of File > Open paints the
    // window) the ratio waits for OnDocumentChanged.
    if (!m_state.IsShown() || m_view.GetDocument() == nullptr || AskedRatio() == m_askedRatio) {
        return;
    }
    m_picture.Stop();
    if (!m_state.IsBackground() || !m_state.IsDrawn()) {
        RenewPicture();
    } else {
        // The background draws into a picture of the new scale while the
        // old one is shown; the two change places when it is done.
        SetGeometry(m_picture.MakeInBackground(LogicalPictureSize(), AskedRatio(), m_scale == 0));
    }
    m_picture.Invalidate();
}

CSize PictureGeometry::LogicalPictureSize() const {
    const COskeltDoc* doc = m_view.GetDocument();
    if (doc == nullptr) {
        return {};
    }
    CRect client;
    m_view.GetClientRect(&client);
    if (m_fitToWindow && client.Width() > 0 && client.Height() > 0) {
        return {client.Width(), client.Height()};
    }
    return doc->GetPictureSize();
}

void PictureGeometry::SetFitToWindow(bool fit) {
    if (fit == m_fitToWindow) {
        return;
    }
    m_fitToWindow = fit;
    OnSize();
}

void PictureGeometry::OnSize() {
    const COskeltDoc* doc = m_view.GetDocument();
    if (!m_state.IsShown() || doc == nullptr) {
        return;
    }
    const CSize size = LogicalPictureSize();
    if (size == m_fittedSize) {
        return;
    }
    m_picture.Stop();
    m_view.SetScrollSizes(MM_TEXT, size, CScrollView::sizeDefault, CScrollView::sizeDefault);
    RenewPicture();
    m_picture.Invalidate();
}
