#include "scene/COskeltDoc.h"

#include "math/Scaling.h"
#include "math/Translation.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CInvalidArgException.h"
#include "scene/SceneBounds.h"
#include "scene/SceneLineScanner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string>

IMPLEMENT_DYNCREATE(COskeltDoc, CDocument)

BEGIN_MESSAGE_MAP(COskeltDoc, CDocument)
END_MESSAGE_MAP()

namespace {

const wchar_t* const kCorruptMessage = L"File is corrupt or has invalid format";

[[noreturn]] void Refuse(const std::string& reason) {
    throw new CArchiveException(CArchiveException::none, CString::FromUtf8(reason));
}

std::string At(std::int64_t line) {
    return "line " + std::to_string(line) + ": ";
}

bool IsBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\v' || ch == L'\f';
}

// A field quoted in a reason, cut short: a line may hold 65536 digits.
std::string Shortened(const std::string& field) {
    return field.size() <= 24 ? field : field.substr(0, 20) + "...";
}

// One field of a record: an int or a real destination.
struct Field {
    int* integer = nullptr;
    double* real = nullptr;
};

// Reads the fields of a record from line in order; fewer than all of them,
// or a number out of range, refuse the file. A line that was cut (see
// ReadRawLine) may hold only fields that end before the cut.
void ScanRecord(const CString& line, std::int64_t lineNumber, bool cut,
                std::initializer_list<Field> fields) {
    SceneLineScanner scanner(line.GetString());
    std::size_t found = 0;
    for (const Field& f : fields) {
        const auto result =
            f.integer != nullptr ? scanner.ScanInt(*f.integer) : scanner.ScanReal(*f.real);
        if (cut && scanner.GetPosition() >= static_cast<std::size_t>(line.GetLength())) {
            Refuse(At(lineNumber) + "the numbers do not end within the first " +
                   std::to_string(COskeltDoc::kMaxLineLength) + " characters of the line");
        }
        if (result == SceneLineScanner::outOfRange) {
            Refuse(At(lineNumber) + Shortened(scanner.GetField()) +
                   (f.integer != nullptr ? " does not fit in an integer"
                                         : " is beyond the range of a double"));
        }
        if (result == SceneLineScanner::mismatch) {
            break;
        }
        ++found;
    }
    if (found < fields.size()) {
        Refuse(At(lineNumber) + "expected " + std::to_string(fields.size()) + " numbers, found " +
               std::to_string(found));
    }
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Why polyline i of q has a point without a finite position.
std::string WhyNotFinite(const Quadric& q, int i, int j) {
    if (i >= q.GetMeridianCount() && q.GetParallelCount() == 1) {
        return "a single parallel has no latitude (it needs at least 2 parallels)";
    }
    if (i < q.GetMeridianCount() && std::int64_t{q.GetSubdivision()} * q.GetParallelCount() == 2) {
        return "a meridian of a single point (subdivision times parallels is 2) has no latitude";
    }
    return "point " + std::to_string(j) + " of polyline " + std::to_string(i) +
           " is not finite (a negative exponent makes one)";
}

} // namespace

BOOL COskeltDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return FALSE;
    }
    ResetScene();
    return TRUE;
}

void COskeltDoc::DeleteContents() {
    // Only the load error: an empty file is never loaded and keeps the scene.
    m_loadError.Empty();
    CDocument::DeleteContents();
}

COskeltDoc::Wireframe* COskeltDoc::GetWireframe(int i) const {
    if (i < 0 || i >= GetWireframeCount()) {
        throw new CInvalidArgException();
    }
    return m_wireframes[i];
}

void COskeltDoc::ResetScene() {
    m_wireframes.RemoveAll();
    m_quadrics.RemoveAll();
    m_lines.RemoveAll();
    m_box = Box();
    m_pictureSize = CSize(800, 600);
    m_r = 0.01;
    m_d = 1.0;
    m_loadError.Empty();
}

void COskeltDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        throw new CInvalidArgException(L"scene files are only read");
    }
    ResetScene();
    try {
        LoadScene(ar);
    } catch (CException* e) {
        CString reason = e->GetReason();
        e->Delete();
        // Reset before the message: whatever paints while it is open sees the
        // empty scene, not a partly built one.
        ResetScene();
        m_loadError = reason.IsEmpty() ? CString(L"the scene could not be built") : reason;
        AfxMessageBoxWithDetail(kCorruptMessage, MB_ICONWARNING, m_loadError);
    }
}

bool COskeltDoc::ReadRawLine(CArchive& ar, CString& line) {
    line.Empty();
    m_lineCut = false;
    bool started = false;
    bool ended = false;
    bool comment = false;
    bool afterNul = false;
    BYTE b = 0;
    while (ar.Read(&b, 1) == 1) {
        // The line feed of a CR LF pair comes as a raw line of its own, but
        // belongs to the line its carriage return ended.
        if (!started && !(m_afterCarriageReturn && b == '\n')) {
            ++m_lineNumber;
        }
        started = true;
        const wchar_t ch = b >= 0x80 ? L'?' : static_cast<wchar_t>(b);
        if (ch == L'\n' || ch == L'\r') {
            m_afterCarriageReturn = ch == L'\r';
            if (!m_lineCut) {
                line.AppendChar(ch);
            }
            ended = true;
            break;
        }
        if ((line.IsEmpty() && IsBlank(ch)) || comment || m_lineCut || afterNul) {
            continue;
        }
        // One character beyond the bound tells whether a number ends at it.
        if (line.GetLength() == kMaxLineLength + 1) {
            m_lineCut = true;
            continue;
        }
        line.AppendChar(ch);
        comment = line.GetLength() == 2 && line[0] == L'/' && line[1] == L'/';
        // A null character ends the text of a line: nothing after it counts.
        afterNul = ch == L'\0';
    }
    if (!ended) {
        m_afterCarriageReturn = false;
    }
    if (!started) {
        return false;
    }
    const int kept = line.GetLength() - (ended && !m_lineCut ? 1 : 0);
    if (m_lineCut || kept > kMaxLineLength) {
        // A number that reaches beyond the bound may go on past it: only what
        // precedes the last white space within the bound's reach is sure to be
        // whole, and the scan of a record refuses to go past it.
        m_lineCut = true;
        int keep = kept;
        while (keep > 0 && !IsBlank(line[keep - 1])) {
            --keep;
        }
        line = CString(line.Str().substr(0, static_cast<std::size_t>(keep)));
    }
    return true;
}

CString COskeltDoc::ReadSceneLine(CArchive& ar, const CString& expected) {
    CString line;
    for (;;) {
        if (!ReadRawLine(ar, line)) {
            throw new CArchiveException(CArchiveException::none, L"end of file before " + expected);
        }
        line.TrimLeft();
        if (line.GetLength() >= 2 && line[0] == L'/' && line[1] == L'/') {
            continue;
        }
        // A cut line is significant even when nothing of it could be kept.
        if (line.IsEmpty() && !m_lineCut) {
            continue;
        }
        return line;
    }
}

void COskeltDoc::CheckCounts(int meridians, int parallels, int subdivision, std::int64_t& points,
                             std::int64_t& polylines) const {
    const std::string at = At(m_lineNumber);
    if (meridians < 0) {
        Refuse(at + "the number of meridians is negative");
    }
    if (parallels < 0) {
        Refuse(at + "the number of parallels is negative");
    }
    if (subdivision < 0) {
        Refuse(at + "the subdivision is negative");
    }
    const std::int64_t lines = std::int64_t{meridians} + parallels;
    const std::int64_t meridianPoints = std::int64_t{subdivision} * parallels - 1;
    const std::int64_t parallelPoints = std::int64_t{subdivision} * meridians + 1;
    if (lines > INT_MAX) {
        Refuse(at + std::to_string(lines) +
               " meridians and parallels are more than fit in an integer");
    }
    if (meridianPoints > INT_MAX) {
        Refuse(at + "a meridian would have " + std::to_string(meridianPoints) +
               " points, more than fit in an integer");
    }
    if (parallelPoints > INT_MAX) {
        Refuse(at + "a parallel would have " + std::to_string(parallelPoints) +
               " points, more than fit in an integer");
    }
    // Each term is below 2^62 and the running totals are at most the bound,
    // so nothing here overflows. A meridian of -1 points has none.
    points += meridians * std::max<std::int64_t>(meridianPoints, 0) + parallels * parallelPoints;
    polylines += lines;
    const std::string bound = std::to_string(m_maxScenePoints);
    if (points > m_maxScenePoints) {
        Refuse(at + "the superquadrics up to this line have " + std::to_string(points) +
               " points, more than the " + bound + " a scene may have");
    }
    if (polylines > m_maxScenePoints) {
        Refuse(at + "the superquadrics up to this line have " + std::to_string(polylines) +
               " polylines, more than the " + bound + " a scene may have");
    }
}

void COskeltDoc::LoadScene(CArchive& ar) {
    m_lineNumber = 0;
    m_afterCarriageReturn = false;

    CString line = ReadSceneLine(ar, L"the picture size");
    int width = 0;
    int height = 0;
    ScanRecord(line, m_lineNumber, m_lineCut, {{&width, nullptr}, {&height, nullptr}});
    if (width < 0) {
        Refuse(At(m_lineNumber) + "picture width is negative");
    }
    if (height < 0) {
        Refuse(At(m_lineNumber) + "picture height is negative");
    }
    m_pictureSize = CSize(width, height);

    line = ReadSceneLine(ar, L"the mouse parameters r and d");
    double r = 0;
    double d = 0;
    ScanRecord(line, m_lineNumber, m_lineCut, {{nullptr, &r}, {nullptr, &d}});
    m_r = r;
    m_d = d;

    static const wchar_t* const kOrdinals[3] = {
        L"the first superquadric", L"the second superquadric", L"the third superquadric"};
    std::int64_t quadricLines[3] = {};
    std::int64_t points = 0;
    std::int64_t polylines = 0;
    for (int k = 0; k < 3; ++k) {
        line = ReadSceneLine(ar, kOrdinals[k]);
        quadricLines[k] = m_lineNumber;
        double e1 = 0, e2 = 0, sx = 0, sy = 0, sz = 0;
        int meridians = 0, parallels = 0, subdivision = 0;
        ScanRecord(line, m_lineNumber, m_lineCut,
                   {{nullptr, &e1},
                    {nullptr, &e2},
                    {nullptr, &sx},
                    {nullptr, &sy},
                    {nullptr, &sz},
                    {&meridians, nullptr},
                    {&parallels, nullptr},
                    {&subdivision, nullptr}});
        CheckCounts(meridians, parallels, subdivision, points, polylines);
        m_quadrics.Add(Quadric(e1, e2, meridians, parallels, subdivision));
        m_quadrics[k].ApplyTransform(Scaling(Vector3(sx, sy, sz)));
    }
    m_quadrics[0].ApplyTransform(Translation(Vector3(1, 0, 3)));
    m_quadrics[1].ApplyTransform(Translation(Vector3(-1, 1, 1)));
    m_quadrics[2].ApplyTransform(Translation(Vector3(2, 0, -1)));
    for (int k = 0; k < 3; ++k) {
        m_wireframes.Add(&m_quadrics[k]);
    }

    // No point at all (every superquadric without meridians and parallels):
    // an empty scene of size 0 at the origin.
    SceneBounds bounds;
    Vector3 centre(0, 0, 0);
    Vector3 size(0, 0, 0);
    for (int k = 0; k < m_wireframes.GetSize(); ++k) {
        int i = 0;
        int j = 0;
        if (!bounds.Add(*m_wireframes[k], i, j)) {
            Refuse(At(quadricLines[k]) + WhyNotFinite(m_quadrics[k], i, j));
        }
        if (bounds.IsEmpty()) {
            continue;
        }
        // Finite points can still span more than a double holds; the record
        // that makes them do so is the one to name.
        centre = (bounds.GetMin() + bounds.GetMax()) * 0.5;
        size = bounds.GetMax() - bounds.GetMin();
        if (!IsFinite(centre) || !IsFinite(size)) {
            Refuse(At(quadricLines[k]) +
                   "the scene is too large: its bounding box goes beyond the range of a double");
        }
    }
    m_sceneSize = size;
    for (int k = 0; k < m_wireframes.GetSize(); ++k) {
        m_wireframes[k]->ApplyTransform(Translation(-1 * centre));
    }

    const double sx = m_sceneSize.x();
    const double sy = m_sceneSize.y();
    const double sz = m_sceneSize.z();
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(sx * 0.5 * 1.125, 0, 0)));
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(0, sy * 0.5 * 1.125, 0)));
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(0, 0, sz * 0.5 * 1.125)));
    const COLORREF axisColors[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int k = 0; k < 3; ++k) {
        m_lines[k].SetColor(axisColors[k]);
        m_lines[k].SetPenWidth(3);
    }

    m_box.ApplyTransform(Scaling(m_sceneSize * 0.5));
    m_box.SetColor(RGB(0, 0, 128));
    m_box.SetPenWidth(2);

    for (int k = 0; k < 3; ++k) {
        m_wireframes.Add(&m_lines[k]);
    }
    m_wireframes.Add(&m_box);
}
