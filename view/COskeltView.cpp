#include "view/COskeltView.h"

#include "math/IdentityMatrix.h"
#include "math/Perspective.h"
#include "math/Rotation.h"
#include "math/Translation.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/VirtualKeys.h"
#include "scene/COskeltDoc.h"
#include "view/ClipSegmentToPlane.h"
#include "view/ParametersEditor.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The view volume, in the order the planes are applied: inside is n.p <= tol.
// The tolerances keep edges that lie exactly on a plane, as the camera places
// the front of the scene's box on the near plane and its sides on x = +-1.
struct ClipPlane {
    double nx, ny, nz;
    double tol;
};
constexpr ClipPlane kClipPlanes[] = {
    {-1, 0, 0, 1.000001}, {1, 0, 0, 1.000001}, {0, -1, 0, 1.000001},
    {0, 1, 0, 1.000001},  {0, 0, 1, 0.000001}, {0, 0, -1, 1.000001},
};

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// floor(v * 1e6 + 0.5) / 1e6: six decimals, halves upwards.
double Snap6(double v) {
    return std::floor(v * 1000000 + 0.5) / 1000000;
}

// A homogeneous point divided by |w|, so that the signs of x and y survive a
// negative w (every point in front of the camera has one).
Vector3 Normalize(const Vector4& p) {
    return Vector3(p.x(), p.y(), p.z()) / std::fabs(p.w());
}

// Rebuilding a picture of more points than this takes long enough to show
// the busy cursor: some 0.4 s in a debug build, which draws about 600,000
// segments a second. Below it the cursor would only flicker during a drag.
constexpr std::int64_t kBusyPointCount = 250000;

std::int64_t PointCount(const COskeltDoc& doc) {
    std::int64_t points = 0;
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        const Wireframe* w = doc.GetWireframe(i);
        for (int j = 0; j < w->GetPolylineCount(); ++j) {
            points += w->GetPointCount(j);
        }
    }
    return points;
}

// Selects a pen into a context for one scope and selects the previous one back
// on the way out, exceptions included, so that no pen is destroyed selected.
class PenSelection {
public:
    PenSelection(CDC& dc, CPen& pen) : m_dc(dc), m_previous(dc.SelectObject(&pen)) {}
    PenSelection(const PenSelection&) = delete;
    PenSelection& operator=(const PenSelection&) = delete;
    ~PenSelection() { m_dc.SelectObject(m_previous); }

private:
    CDC& m_dc;
    CPen* m_previous;
};

// A turn by a key: a whole drag of (dx, dy) pixels through the mouse
// handlers, so that it is exactly the mouse's. Only the movement counts, not
// where it starts. A drag in progress is left alone: the press and release
// would end it and move the point its next step is measured from.
void TurnByKey(COskeltView& view, int dx, int dy) {
    if (view.IsDragging()) {
        return;
    }
    const CPoint from(0, 0);
    const CPoint to(dx, dy);
    view.OnLButtonDown(MK_LBUTTON, from);
    view.OnMouseMove(MK_LBUTTON, to);
    view.OnLButtonUp(0, to);
}

} // namespace

IMPLEMENT_DYNCREATE(COskeltView, CScrollView)

BEGIN_MESSAGE_MAP(COskeltView, CScrollView)
ON_COMMAND(ID_VIEW_INITIALIZE, OnInitialize)
ON_COMMAND(ID_VIEW_PARAMETERS, OnParameters)
END_MESSAGE_MAP()

COskeltView::COskeltView() = default;

COskeltView::~COskeltView() {
    // The context goes before the picture it holds.
    m_pictureDC.DeleteDC();
    m_picture.DeleteObject();
}

COskeltDoc* COskeltView::GetDocument() const {
    return dynamic_cast<COskeltDoc*>(m_pDocument);
}

CRect COskeltView::ComputeViewport() const {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return {};
    }
    const CSize size = doc->GetPictureSize();
    return CRect(CPoint(kMargin, kMargin), CSize(size.cx - 2 * kMargin, size.cy - 2 * kMargin));
}

void COskeltView::SetupProjection() {
    const double aspect = static_cast<double>(m_viewport.right - m_viewport.left) /
                          static_cast<double>(m_viewport.bottom - m_viewport.top);
    m_projection = Perspective(kFieldOfView, aspect, -m_zNear, -m_zFar);
}

void COskeltView::InitializeCamera() {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    const Vector3 s = doc->GetSceneSize();
    m_zNear = (s.x() * 0.5) / std::tan(kFieldOfView * 0.5);
    m_zNear = Snap6(m_zNear);
    if (m_zNear == 0) {
        m_zNear = 1;
    }
    m_zFar = Snap6(s.z() * 1.5 + m_zNear);
    if (m_zNear == m_zFar) {
        m_zFar = m_zNear + 1;
    }
    SetupProjection();
    m_distance = s.z() * 0.5 + m_zNear;
    m_minDistance = m_zNear * 0.5;
    m_rotation = IdentityMatrix<4>();
}

void COskeltView::InvalidatePicture() {
    m_pictureValid = false;
    Invalidate(FALSE);
}

void COskeltView::OnInitialUpdate() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CScrollView::OnInitialUpdate();
    const CSize size = doc->GetPictureSize();
    SetScrollSizes(MM_TEXT, size, sizeDefault, sizeDefault);
    m_viewport = ComputeViewport();
    InitializeCamera();
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }

    CDC* windowDC = GetDC();
    m_pictureDC.DeleteDC();
    m_pictureDC.CreateCompatibleDC(windowDC);
    m_picture.DeleteObject();
    // A size the bitmap refuses (none, or absurd) leaves the view without a
    // picture: paints then copy nothing.
    m_picture.CreateCompatibleBitmap(windowDC, size.cx, size.cy);
    m_pictureDC.SelectObject(&m_picture);
    ReleaseDC(windowDC);

    InvalidatePicture();
}

void COskeltView::OnDraw(CDC* dc) {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    if (!m_pictureValid) {
        std::optional<CWaitCursor> busy;
        if (PointCount(*doc) > kBusyPointCount) {
            busy.emplace();
        }
        RebuildPicture(*doc);
        m_pictureValid = true;
    }
    const CSize size = doc->GetPictureSize();
    dc->BitBlt(0, 0, size.cx, size.cy, &m_pictureDC, 0, 0, SRCCOPY);
}

void COskeltView::RebuildPicture(COskeltDoc& doc) {
    const CSize size = doc.GetPictureSize();
    m_pictureDC.FillRect(CRect(CPoint(0, 0), size), GetSysColorBrush(COLOR_WINDOW));

    // The pen in effect is the context's default, black and one pixel wide:
    // every pen selected below is deselected again.
    CGdiObject* previousBrush = m_pictureDC.SelectStockObject(NULL_BRUSH);
    m_pictureDC.Rectangle(m_viewport);
    m_pictureDC.SelectObject(previousBrush);

    // A picture of 32 pixels or less across has no viewport to draw into: the
    // projection's aspect would be 0, infinite or negative.
    if (m_viewport.Width() <= 0 || m_viewport.Height() <= 0) {
        return;
    }

    const Matrix4 cameraMatrix =
        (m_projection * Translation(Vector3(0, 0, -m_distance))) * m_rotation;
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        const Wireframe* w = doc.GetWireframe(i);
        const Matrix4 m = cameraMatrix * w->GetTransform();
        CPen pen(PS_SOLID, w->GetPenWidth(), w->GetColor());
        PenSelection selection(m_pictureDC, pen);
        for (int j = 0; j < w->GetPolylineCount(); ++j) {
            // Points are pure functions of their indices, so the end of one
            // segment is reused as the start of the next instead of being
            // fetched and transformed again: the same values, half the work.
            const int count = w->GetPointCount(j);
            if (count < 2) {
                continue;
            }
            Vector3 a = Normalize(m * Vector4(w->GetPoint(j, 0), 1));
            for (int k = 0; k + 1 < count; ++k) {
                const Vector3 b = Normalize(m * Vector4(w->GetPoint(j, k + 1), 1));
                DrawSegment(m_pictureDC, a, b);
                a = b;
            }
        }
    }
}

void COskeltView::DrawSegment(CDC& dc, Vector3 a, Vector3 b) {
    if (!IsFinite(a) || !IsFinite(b)) {
        return;
    }
    for (const ClipPlane& plane : kClipPlanes) {
        if (!ClipSegmentToPlane(a, b, Vector3(plane.nx, plane.ny, plane.nz), plane.tol)) {
            return;
        }
    }
    const double width = m_viewport.right - m_viewport.left;
    const double height = m_viewport.bottom - m_viewport.top;
    const Vector2 scale(width - 1, height - 1);
    const Vector2 origin(m_viewport.left, m_viewport.top);
    const auto toPixel = [&](const Vector3& p) {
        const Vector2 unit = (Vector2(p.x(), -p.y()) + Vector2(1, 1)) * 0.5;
        return Vector2(Vector2(unit.mulComponents(scale)) + origin).toPoint();
    };
    dc.MoveTo(toPixel(a));
    dc.LineTo(toPixel(b));
}

void COskeltView::OnLButtonDown(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) != 0) {
        m_dragging = true;
        SetCapture();
        m_lastPoint = point;
    }
}

void COskeltView::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
    m_dragging = false;
    ReleaseCapture();
}

void COskeltView::OnMouseMove(UINT flags, CPoint point) {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    if ((flags & MK_LBUTTON) == 0) {
        m_dragging = false;
        ReleaseCapture();
    }
    if (!m_dragging) {
        return;
    }
    // The difference in doubles is the integer difference, without the
    // overflow that far-apart 32-bit points could give.
    Vector2 v = Vector2(point) - Vector2(m_lastPoint);
    v[0] = -v[0];
    const double len = std::sqrt(v.dot(v));
    if (len > 0) {
        const Vector3 axis(Vector<2>(v.perpendicular() / len), 0);
        const double angle = (-len) * doc->GetR();
        m_rotation = Rotation(axis, angle) * m_rotation;
        InvalidatePicture();
    }
    m_lastPoint = point;
}

BOOL COskeltView::OnMouseWheel(UINT /*flags*/, short zDelta, CPoint /*point*/) {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return FALSE;
    }
    m_distance = m_distance - (doc->GetD() * static_cast<double>(zDelta)) / 120;
    if (m_distance < m_minDistance) {
        m_distance = m_minDistance;
    }
    InvalidatePicture();
    return TRUE;
}

void COskeltView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool control = (nFlags & MK_CONTROL) != 0;
    const int pixels = (nFlags & MK_SHIFT) != 0 ? 1 : 10;
    // One press; false for a key the view has no use for.
    const auto press = [&] {
        switch (nChar) {
        case VK_LEFT:
            control ? OnHScroll(SB_LINELEFT) : TurnByKey(*this, -pixels, 0);
            return true;
        case VK_RIGHT:
            control ? OnHScroll(SB_LINERIGHT) : TurnByKey(*this, pixels, 0);
            return true;
        case VK_UP:
            control ? OnVScroll(SB_LINEUP) : TurnByKey(*this, 0, -pixels);
            return true;
        case VK_DOWN:
            control ? OnVScroll(SB_LINEDOWN) : TurnByKey(*this, 0, pixels);
            return true;
        case VK_PRIOR:
            OnVScroll(SB_PAGEUP);
            return true;
        case VK_NEXT:
            OnVScroll(SB_PAGEDOWN);
            return true;
        case VK_OEM_PLUS:
        case VK_ADD:
            OnMouseWheel(0, WHEEL_DELTA, CPoint());
            return true;
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            OnMouseWheel(0, -WHEEL_DELTA, CPoint());
            return true;
        case VK_HOME:
            OnCmdMsg(ID_VIEW_INITIALIZE);
            return true;
        default:
            return false;
        }
    };
    for (UINT i = 0; i < nRepCnt; ++i) {
        if (!press()) {
            CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
    }
}

void COskeltView::OnInitialize() {
    InitializeCamera();
    InvalidatePicture();
}

void COskeltView::OnParameters() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr || m_parametersEditor == nullptr) {
        return;
    }
    ViewParameters values{doc->GetR(), doc->GetD(), m_zNear, m_zFar};
    if (m_parametersEditor->Edit(values) != IDOK) {
        return;
    }
    doc->SetR(values.r);
    doc->SetD(values.d);
    m_zNear = values.zNear;
    m_zFar = values.zFar;
    SetupProjection();
    InvalidatePicture();
}
