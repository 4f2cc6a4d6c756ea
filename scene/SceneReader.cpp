#include "scene/SceneReader.h"

#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "scene/SceneLineScanner.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>

namespace {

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

// Where the significant text of a line stands in the file, and where the
// record's numbers and their spans go (first, first + 1, ...).
struct RecordPlace {
    std::int64_t lineNumber;
    std::int64_t lineOffset;
    bool cut;
    SceneDescription& scene;
    int first;
};

// Reads the fields of a record from line in order; fewer than all of them,
// or a number out of range, refuse the file. A line that was cut (see
// ReadRawLine) may hold only fields that end before the cut.
void ScanRecord(const CString& line, const RecordPlace& place,
                std::initializer_list<Field> fields) {
    const std::int64_t lineNumber = place.lineNumber;
    const bool cut = place.cut;
    SceneLineScanner scanner(line.GetString());
    std::size_t found = 0;
    for (const Field& f : fields) {
        const auto result =
            f.integer != nullptr ? scanner.ScanInt(*f.integer) : scanner.ScanReal(*f.real);
        if (cut && scanner.GetPosition() >= static_cast<std::size_t>(line.GetLength())) {
            Refuse(At(lineNumber) + "the numbers do not end within the first " +
                   std::to_string(SceneReader::kMaxLineLength) + " characters of the line");
        }
        if (result == SceneLineScanner::outOfRange) {
            Refuse(At(lineNumber) + Shortened(scanner.GetField()) +
                   (f.integer != nullptr ? " does not fit in an integer"
                                         : " is beyond the range of a double"));
        }
        if (result == SceneLineScanner::mismatch) {
            break;
        }
        const auto length = static_cast<std::int64_t>(scanner.GetField().size());
        const auto end = static_cast<std::int64_t>(scanner.GetPosition());
        const int index = place.first + static_cast<int>(found);
        place.scene.spans[static_cast<std::size_t>(index)] = {place.lineOffset + end - length,
                                                              length};
        place.scene.numbers[static_cast<std::size_t>(index)] =
            f.integer != nullptr ? *f.integer : *f.real;
        ++found;
    }
    if (found < fields.size()) {
        Refuse(At(lineNumber) + "expected " + std::to_string(fields.size()) + " numbers, found " +
               std::to_string(found));
    }
}

// Of line's first kept characters, those before the last white space among
// them.
CString BeforeLastBlank(const CString& line, int kept) {
    int keep = kept;
    while (keep > 0 && !IsBlank(line[keep - 1])) {
        --keep;
    }
    return CString(line.Str().substr(0, static_cast<std::size_t>(keep)));
}

} // namespace

void SceneReader::RefuseAt(std::int64_t line, const std::string& reason) {
    Refuse(At(line) + reason);
}

std::int64_t SceneReader::CountByte(BYTE b, bool first) {
    if (m_bytes != nullptr && m_bytes->size() <= m_keepLimit) {
        m_bytes->push_back(static_cast<char>(b));
    }
    // The line feed of a CR LF pair comes as a raw line of its own, but
    // belongs to the line its carriage return ended.
    if (first && !(m_afterCarriageReturn && b == '\n')) {
        ++m_lineNumber;
    }
    return m_offset++;
}

bool SceneReader::ReadRawLine(CArchive& ar, CString& line) {
    line.Empty();
    m_lineCut = false;
    bool started = false;
    bool ended = false;
    bool comment = false;
    bool afterNul = false;
    BYTE b = 0;
    while (NextByte(ar, b)) {
        const std::int64_t offset = CountByte(b, !started);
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
        if (line.IsEmpty()) {
            m_lineOffset = offset;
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
        line = BeforeLastBlank(line, kept);
    }
    return true;
}

CString SceneReader::ReadSceneLine(CArchive& ar, const CString& expected) {
    CString line;
    for (;;) {
        if (!ReadRawLine(ar, line)) {
            throw new CArchiveException(CArchiveException::none, L"end of file before " + expected);
        }
        const int length = line.GetLength();
        line.TrimLeft();
        m_lineOffset += length - line.GetLength();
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

void SceneReader::CheckCounts(int meridians, int parallels, int subdivision) {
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
}

void SceneReader::CheckPoints(const Quadric& q) {
    // Each count is below 2^62 and the running totals are at most the bound,
    // so nothing here overflows.
    m_points += q.CountPoints();
    m_polylines += q.GetPolylineCount();
    const std::string at = At(m_lineNumber);
    const std::string bound = std::to_string(m_maxScenePoints);
    if (m_points > m_maxScenePoints) {
        Refuse(at + "the superquadrics up to this line have " + std::to_string(m_points) +
               " points, more than the " + bound + " a scene may have");
    }
    if (m_polylines > m_maxScenePoints) {
        Refuse(at + "the superquadrics up to this line have " + std::to_string(m_polylines) +
               " polylines, more than the " + bound + " a scene may have");
    }
}

bool SceneReader::NextByte(CArchive& ar, BYTE& b) {
    if (m_pendingNext < m_pendingCount) {
        b = m_pending[m_pendingNext++];
        return true;
    }
    return ar.Read(&b, 1) == 1;
}

void SceneReader::SkipByteOrderMark(CArchive& ar) {
    static constexpr BYTE kMark[3] = {0xEF, 0xBB, 0xBF};
    m_pendingCount = ar.Read(m_pending, sizeof m_pending);
    m_pendingNext = 0;
    if (m_pendingCount == 0) {
        Refuse("the file is empty");
    }
    if (m_pendingCount == sizeof kMark && std::equal(kMark, kMark + sizeof kMark, m_pending)) {
        m_pendingCount = 0;
        // The mark is no line's, but a writer keeps it where it stood.
        m_offset = sizeof kMark;
        if (m_bytes != nullptr) {
            m_bytes->append(reinterpret_cast<const char*>(kMark), sizeof kMark);
        }
    }
}

SceneDescription SceneReader::Read(CArchive& ar) {
    m_lineNumber = 0;
    m_afterCarriageReturn = false;
    m_lineCut = false;
    m_points = 0;
    m_polylines = 0;
    m_offset = 0;
    SceneDescription scene;
    SkipByteOrderMark(ar);
    const auto place = [&](int first) {
        return RecordPlace{m_lineNumber, m_lineOffset, m_lineCut, scene, first};
    };

    CString line = ReadSceneLine(ar, L"the picture size");
    int width = 0;
    int height = 0;
    ScanRecord(line, place(SceneField::kWidth), {{&width, nullptr}, {&height, nullptr}});
    if (width < 0) {
        Refuse(At(m_lineNumber) + "picture width is negative");
    }
    if (height < 0) {
        Refuse(At(m_lineNumber) + "picture height is negative");
    }
    scene.pictureSize = CSize(width, height);

    line = ReadSceneLine(ar, L"the mouse parameters r and d");
    ScanRecord(line, place(SceneField::kR), {{nullptr, &scene.r}, {nullptr, &scene.d}});

    static const wchar_t* const kOrdinals[SceneField::kQuadrics] = {
        L"the first superquadric", L"the second superquadric", L"the third superquadric"};
    for (int k = 0; k < SceneField::kQuadrics; ++k) {
        line = ReadSceneLine(ar, kOrdinals[k]);
        double e1 = 0, e2 = 0, sx = 0, sy = 0, sz = 0;
        int meridians = 0, parallels = 0, subdivision = 0;
        ScanRecord(line, place(SceneField::Of(k, SceneField::e1)),
                   {{nullptr, &e1},
                    {nullptr, &e2},
                    {nullptr, &sx},
                    {nullptr, &sy},
                    {nullptr, &sz},
                    {&meridians, nullptr},
                    {&parallels, nullptr},
                    {&subdivision, nullptr}});
        CheckCounts(meridians, parallels, subdivision);
        SceneDescription::QuadricRecord& record = scene.quadrics[k];
        record.quadric = Quadric(e1, e2, meridians, parallels, subdivision);
        record.scale = Vector3(sx, sy, sz);
        record.line = m_lineNumber;
        CheckPoints(record.quadric);
    }
    return scene;
}
