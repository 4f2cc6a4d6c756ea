#pragma once

#include <compare>
#include <string>
#include <string_view>

// The framework's text string: wide characters, value semantics. Conversion to
// and from UTF-8 is explicit, at the edges where text meets Qt or a terminal.
class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(std::wstring text) : m_text(std::move(text)) {}
    CString(std::wstring_view text) : m_text(text) {}

    static CString FromUtf8(std::string_view utf8);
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
