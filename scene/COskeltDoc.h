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

    // Bounds that keep a hostile file from taking unbounded memory or time.
    // The significant part of a line, from its first character that is not
    // white space to the end of its last number, is at most kMaxLineLength
    // characters; comments and remarks after the numbers may be of any length
    // and are never stored. kMaxScenePoints bounds the points, and the
    // polylines, of the three superquadrics together: the bounds pass
    // computes every point once.
    static constexpr int kMaxLineLength = 65536;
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
    // One raw line, terminator included, without its leading white space;
    // false at the end of the file. A comment keeps only its two slashes, a
    // line with a null character nothing after it. A
    // line longer than kMaxLineLength keeps only what precedes its last white
    // space among the first kMaxLineLength + 1 characters, without the
    // terminator, and sets m_lineCut: what is kept then holds only numbers
    // that end within the bound.
    bool ReadRawLine(CArchive& ar, CString& line);
    // The next significant line, leading white space removed. At the end of
    // the file throws a new CArchiveException "end of file before <expected>".
    CString ReadSceneLine(CArchive& ar, const CString& expected);

    // For documents made in code rather than read from a file, such as a
    // test's scene of a given extent; the program itself never calls it.
    void SetSceneSize(const Vector3& size) { m_sceneSize = size; }

private:
    void LoadScene(CArchive& ar);
    void CheckCounts(int meridians, int parallels, int subdivision, std::int64_t& points,
                     std::int64_t& polylines) const;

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

    // Where the reader stands while a file loads: the number of the physical
    // line last read, counted as an editor counts them (CR, LF and CR LF each
    // end one line), and whether that line ended in a carriage return.
    std::int64_t m_lineNumber = 0;
    bool m_afterCarriageReturn = false;
    bool m_lineCut = false;
};
