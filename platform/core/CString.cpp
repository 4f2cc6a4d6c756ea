/*
 * Turns file name bytes into wide text and back without loss, and makes the readable forms.
 * FromUtf8 gives each undecodable byte a code point among the surrogates, which valid UTF-8 cannot
 * produce. ToFileName turns that code point back into the byte, while ForDisplay, and ToUtf8
 * through it, spell it out. Both directions rest on the same kept range, so it must change for
 * both together.
 */
#include "platform/core/CString.h"

#include "platform/core/CInvalidArgException.h"

namespace {

bool IsSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

// A byte that FromUtf8 could not decode, kept as 0xDC00 plus the byte.
constexpr char32_t kKeptByteBase = 0xDC00;

// Starts at 0x80 because an ASCII byte always decodes and so is never kept.
bool IsKeptByte(char32_t cp) {
    return cp >= kKeptByteBase + 0x80 && cp <= kKeptByteBase + 0xFF;
}

wchar_t KeptByte(unsigned char b) {
    return static_cast<wchar_t>(kKeptByteBase + b);
}

// A code point that UTF-8 can encode.
bool IsCharacter(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Expects cp to be at most 0x10FFFF and no surrogate; callers replace others first. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

CString CString::FromUtf8(std::string_view utf8) {
    // A malformed sequence keeps its first byte and decoding goes on at the
    // next, so every byte is either part of a valid sequence or kept alone.
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(KeptByte(b0));
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text; a lone E8 at the end wants two
        // more, so it is kept as 0xDCE8.
        bool ok = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        // C0 AF would decode to 0x2F, which ToFileName would write as one byte instead of two;
        // refusing long forms keeps the round trip exact.
        const bool overlong =
            (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        // The surrogate check matters as well: ED B3 A8 would decode to 0xDCE8 and be taken for a
        // kept E8. Instead its three bytes are kept one by one.
        if (!ok || overlong || !IsCharacter(cp)) {
            out.push_back(KeptByte(b0));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return CString(std::move(out));
}

std::string CString::ToFileName() const {
    std::string out;
    out.reserve(m_text.size());
    for (wchar_t ch : m_text) {
        const auto cp = static_cast<char32_t>(ch);
        // Must come before IsCharacter, which refuses the kept range too and would turn the byte
        // into U+FFFD.
        if (IsKeptByte(cp)) {
            out.push_back(static_cast<char>(cp - kKeptByteBase));
        } else {
            AppendUtf8(out, IsCharacter(cp) ? cp : 0xFFFD);
        }
    }
    return out;
}

CString CString::ForDisplay() const {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(m_text.size());
    for (wchar_t ch : m_text) {
        const auto cp = static_cast<char32_t>(ch);
        if (IsKeptByte(cp)) {
            const char32_t b = cp - kKeptByteBase;
            out += L"\\x";
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 0xF]);
        } else {
            out.push_back(IsCharacter(cp) ? ch : L'\uFFFD');
        }
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const {
    std::string out;
    // ForDisplay leaves no surrogate and nothing beyond U+10FFFF, so AppendUtf8 can take each
    // character unchecked.
    const CString shown = ForDisplay();
    out.reserve(shown.m_text.size());
    for (wchar_t ch : shown.m_text) {
        AppendUtf8(out, static_cast<char32_t>(ch));
    }
    return out;
}

wchar_t CString::GetAt(int index) const {
    // An index equal to GetLength() is refused too. The exception is thrown as a pointer, so a
    // handler must catch a pointer.
    if (index < 0 || index >= GetLength()) {
        throw new CInvalidArgException();
    }
    return m_text[static_cast<std::size_t>(index)];
}

CString& CString::TrimLeft() {
    std::size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n])) {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    std::size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1])) {
        --n;
    }
    m_text.erase(n);
    return *this;
}
