/*
 * Each scan skips white space, has NumberReader measure and convert the number at m_next, then
 * takes its text and moves past it.
 */
#include "scene/SceneLineScanner.h"

namespace {

bool IsSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

} // namespace

void SceneLineScanner::SkipSpace() {
    while (m_next < m_line.size() && IsSpace(m_line[m_next])) {
        ++m_next;
    }
}

void SceneLineScanner::Take(std::size_t length) {
    m_field.assign(m_line.begin() + static_cast<std::ptrdiff_t>(m_next),
                   m_line.begin() + static_cast<std::ptrdiff_t>(m_next + length));
    // In "  12 7" the first field ends at 4; less its 2 characters, it started at 2.
    m_next += length;
}

SceneLineScanner::Result SceneLineScanner::ScanInt(int& value) {
    SkipSpace();
    std::size_t length = 0;
    const Result result = NumberReader::ReadInt(m_line.substr(m_next), length, value);
    // Done before the result is looked at, so that a caller can quote an out-of-range field.
    Take(length);
    return result;
}

SceneLineScanner::Result SceneLineScanner::ScanReal(double& value) {
    SkipSpace();
    std::size_t length = 0;
    const Result result = NumberReader::ReadReal(m_line.substr(m_next), length, value);
    Take(length);
    return result;
}
