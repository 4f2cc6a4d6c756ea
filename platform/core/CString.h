#pragma once

#include <compare>
#include <string>
#include <string_view>

// The framework's text string: wide characters, value semantics. Conversion to
// and from UTF-8 is explicit, at the edges where text meets Qt, a terminal or
// the file system.
//
// File names are bytes, not text: a name need not be valid UTF-8. FromUtf8
// keeps every byte that is not part of a valid UTF-8 sequence as one of the
// code points U+DC80 .. U+DCFF (0xDC00 plus the byte), which valid UTF-8 never
// yields, so that ToFileName gives back exactly the bytes that came in. Such a
// kept byte is no character: ForDisplay, ToUtf8 and the conversion to Qt show
// it escaped, as "\xe8".
class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(std::wstring text) : m_text(std::move(text)) {}
    CString(std::wstring_view text) : m_text(text) {}

    // Never fails and loses no byte (see above).
    static CString FromUtf8(std::string_view utf8);
    // The bytes to hand to the file system: the inverse of FromUtf8. A code
    // point that FromUtf8 cannot make (another lone surrogate, one beyond
    // U+10FFFF) becomes U+FFFD.
    std::string ToFileName() const;
    // The text as people read it: each kept byte written as "\x" and two
    // lower-case hexadecimal digits, each other code point that is no
    // character as U+FFFD.
    CString ForDisplay() const;
    // ForDisplay in UTF-8: always valid UTF-8, for terminals and messages.
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // Reading a character outside 0 .. GetLength() - 1 raises CInvalidArgException.
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const { return GetAt(index); }

    void AppendChar(wchar_t ch) { m_text.push_back(ch); }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }

    // Removes leading space, tab, line feed, vertical tab, form feed and
    // carriage return.
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { return TrimLeft().TrimRight(); }

    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }

    bool operator==(const CString& other) const { return m_text == other.m_text; }
    std::strong_ordering operator<=>(const CString& other) const { return m_text <=> other.m_text; }

private:
    std::wstring m_text;
};
