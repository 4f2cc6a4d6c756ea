#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "scene/SceneDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CArchive;

// Reads a scene file from a loading archive into its description: the five
// significant lines, each split into its numbers and checked. A fault throws
// a new CArchiveException whose reason names the physical line, counted as an
// editor counts them (CR, LF and CR LF each end one line).
//
// Bounds that keep a hostile file from taking unbounded memory or time: the
// significant part of a line, from its first character that is not white
// space to the end of its last number, is at most kMaxLineLength characters;
// comments and remarks after the numbers may be of any length and are never
// stored. The points, and the polylines, of the three superquadrics together
// are at most the bound the reader is made with, checked after each record.
class SceneReader {
public:
    static constexpr int kMaxLineLength = 65536;

    explicit SceneReader(std::int64_t maxScenePoints) : m_maxScenePoints(maxScenePoints) {}

    // Every byte read from now on is appended to bytes as well (null: none),
    // until bytes holds more than limit: then one byte beyond it, so that a
    // file of any length costs no more memory than the bound.
    void KeepBytes(std::string* bytes, std::size_t limit) {
        m_bytes = bytes;
        m_keepLimit = limit;
    }

    // The whole file, from its first byte. An empty file is refused ("the
    // file is empty"); a UTF-8 byte-order mark at its start is skipped, as
    // editors that write one show the text without it.
    SceneDescription Read(CArchive& ar);

    // One raw line, terminator included, without its leading white space;
    // false at the end of the file. A comment keeps only its two slashes, a
    // line with a null character nothing after it. A line longer than
    // kMaxLineLength keeps only what precedes its last white space among the
    // first kMaxLineLength + 1 characters, without the terminator, and counts
    // as cut: what is kept then holds only numbers that end within the bound.
    bool ReadRawLine(CArchive& ar, CString& line);
    // The next significant line, leading white space removed. At the end of
    // the file throws a new CArchiveException "end of file before <expected>".
    CString ReadSceneLine(CArchive& ar, const CString& expected);

    // Throws the CArchiveException of a fault found on a line:
    // "line <line>: <reason>".
    [[noreturn]] static void RefuseAt(std::int64_t line, const std::string& reason);

private:
    // Reads the first bytes ahead: they are read again through NextByte
    // unless they are the mark.
    void SkipByteOrderMark(CArchive& ar);
    bool NextByte(CArchive& ar, BYTE& b);
    // Counts byte b, the first of a raw line when first: keeps it when asked
    // (KeepBytes) and numbers the line it starts. Returns its offset.
    std::int64_t CountByte(BYTE b, bool first);
    void CheckCounts(int meridians, int parallels, int subdivision);
    void CheckPoints(const Quadric& q);

    std::int64_t m_maxScenePoints;
    std::int64_t m_lineNumber = 0;
    bool m_afterCarriageReturn = false;
    bool m_lineCut = false;
    std::int64_t m_points = 0;
    std::int64_t m_polylines = 0;
    // Bytes read so far, and the offset of the first kept character of the
    // line last read.
    std::int64_t m_offset = 0;
    std::int64_t m_lineOffset = 0;
    std::string* m_bytes = nullptr;
    std::size_t m_keepLimit = 0;
    BYTE m_pending[3] = {};
    UINT m_pendingCount = 0;
    UINT m_pendingNext = 0;
};
