#include "scene/SceneLineScanner.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

bool IsDigit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// The C locale, whatever setlocale the application has made: a decimal point
// is "." in every scene file.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

void SceneLineScanner::SkipSpace() {
    while (IsSpace(*m_next)) {
        ++m_next;
    }
}

bool SceneLineScanner::TakeDigits() {
    const wchar_t* start = m_next;
    while (IsDigit(*m_next)) {
        m_field.push_back(static_cast<char>(*m_next));
        ++m_next;
    }
    return m_next != start;
}

SceneLineScanner::Result SceneLineScanner::ScanInt(int& value) {
    SkipSpace();
    m_field.clear();
    if (*m_next == L'+' || *m_next == L'-') {
        m_field.push_back(static_cast<char>(*m_next));
        ++m_next;
    }
    if (!TakeDigits()) {
        return mismatch;
    }
    const bool negative = m_field[0] == '-';
    // Accumulate towards the sign's end of the range, so INT_MIN reads too.
    long long v = 0;
    bool fits = true;
    for (char ch : m_field) {
        if (ch < '0' || ch > '9') {
            continue;
        }
        v = v * 10 + (negative ? -(ch - '0') : (ch - '0'));
        if (v > INT_MAX || v < INT_MIN) {
            fits = false;
            break;
        }
    }
    if (!fits) {
        return outOfRange;
    }
    value = static_cast<int>(v);
    return matched;
}

SceneLineScanner::Result SceneLineScanner::ScanReal(double& value) {
    SkipSpace();
    m_field.clear();
    if (*m_next == L'+' || *m_next == L'-') {
        m_field.push_back(static_cast<char>(*m_next));
        ++m_next;
    }
    bool digits = TakeDigits();
    if (*m_next == L'.') {
        m_field.push_back('.');
        ++m_next;
        digits = TakeDigits() || digits;
    }
    if (!digits) {
        return mismatch;
    }
    if (*m_next == L'e' || *m_next == L'E') {
        m_field.push_back('e');
        ++m_next;
        if (*m_next == L'+' || *m_next == L'-') {
            m_field.push_back(static_cast<char>(*m_next));
            ++m_next;
        }
        if (!TakeDigits()) {
            return mismatch;
        }
    }
    value = strtod_l(m_field.c_str(), nullptr, CLocale());
    return matched;
}
