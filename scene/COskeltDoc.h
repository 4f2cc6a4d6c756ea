#pragma once

#include "math/Vector3.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CArray.h"
#include "platform/core/CDocument.h"
#include "platform/core/CSize.h"
#include "platform/core/CString.h"
#include "scene/Box.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "scene/Wireframe.h"

#include <cstdint>

class CArchive;

// The scene: three superquadrics, three axis segments and the bounding box,
// the list of what the view draws, the picture size and the mouse parameters
// r and d. It is filled only by Serialize, the scene-file loader, and never
// written to a file.
//
// The drawing list points into m_quadrics and m_lines, whose elements move
// when the arrays grow: the arrays are filled completely before their
// addresses are taken, and ResetScene empties all three together.
class COskeltDoc : public CDocument {
    DECLARE_DYNCREATE(COskeltDoc)
    DECLARE_MESSAGE_MAP()

public:
    using Wireframe = ::Wireframe;
    using Line = ::Line;
    using Box = ::Box;
    using Quadric = ::Quadric;

    // The bound on the points, and on the polylines, of a scene's three
    // superquadrics together (the bounds pass computes every point once). The
    // reader's SceneReader::kMaxLineLength bounds the significant part of a
    // line.
    static constexpr std::int64_t kMaxScenePoints = 6000000;

    COskeltDoc() = default;
    ~COskeltDoc() override = default;

    BOOL OnNewDocument() override;
    void DeleteContents() override;

    // The loader. A malformed file is reported ("File is corrupt or has
    // invalid format", with the reason as detail) and leaves the empty scene;
    // no CException gets out. A storing archive is refused with a new
    // CInvalidArgException before anything changes.
    void Serialize(CArchive& ar) override;

    CSize GetPictureSize() const { return m_pictureSize; }
    double GetR() const { return m_r; }
    void SetR(double r) { m_r = r; }
    double GetD() const { return m_d; }
    void SetD(double d) { m_d = d; }
    Vector3 GetSceneSize() const { return m_sceneSize; }

    int GetWireframeCount() const { return m_wireframes.GetSize(); }
    // Entry i of the drawing list; outside 0 .. count - 1 throws a new
    // CInvalidArgException.
    Wireframe* GetWireframe(int i) const;

    // Empties the scene: no objects, a default box, 800 x 600, r 0.01, d 1.0.
    // The scene size stays as it was.
    void ResetScene();

    // Lowers the bound on the points (and on the polylines) of a scene's
    // superquadrics below kMaxScenePoints, as the fuzz targets do so that no
    // input costs seconds. It is never raised: the point count arithmetic
    // relies on the totals staying below it.
    void SetMaxScenePoints(std::int64_t bound) {
        m_maxScenePoints = bound < kMaxScenePoints ? bound : kMaxScenePoints;
    }

    // Why the last load failed, naming the line ("line 7: expected 8 numbers,
    // found 7"); empty after a successful load.
    const CString& GetLoadError() const { return m_loadError; }

protected:
    // For documents made in code rather than read from a file, such as a
    // test's scene of a given extent; the program itself never calls it.
    void SetSceneSize(const Vector3& size) { m_sceneSize = size; }

private:
    CArray<Quadric, const Quadric&> m_quadrics;
    Box m_box;
    CArray<Line, const Line&> m_lines;
    CArray<Wireframe*, Wireframe* const&> m_wireframes;
    CSize m_pictureSize{800, 600};
    double m_r = 0.01;
    double m_d = 1.0;
    Vector3 m_sceneSize;
    CString m_loadError;
    std::int64_t m_maxScenePoints = kMaxScenePoints;
};
