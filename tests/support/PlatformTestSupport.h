#pragma once

// Helpers shared by the tests of the platform core and of the layers above it.

#include "platform/core/CAppHost.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << s.ToUtf8() << '"';
}

// The application object of a test: it keeps every message instead of showing it.
class RecordingHost : public CAppHost {
public:
    struct Message {
        CString text;
        UINT type;
        CString detail;
    };

    int ShowMessage(const CString& text, UINT type, const CString& detail) override {
        messages.push_back({text, type, detail});
        return IDOK;
    }
    void AddToRecentFileList(const CString& path) override { recentFiles.push_back(path); }

    std::vector<Message> messages;
    std::vector<CString> recentFiles;
};

// A file whose first bytes read normally and whose read at byte failAt fails,
// the way a disk error in the middle of a file does.
class FailingFile : public CFile {
public:
    FailingFile(std::string bytes, std::size_t failAt)
        : m_bytes(std::move(bytes)), m_failAt(failAt) {}

    std::uint64_t GetLength() const override { return m_bytes.size(); }

    UINT Read(void* buffer, UINT count) override {
        if (m_next >= m_failAt) {
            throw new CArchiveException(
                CArchiveException::genericException,
                CString::FromUtf8("read error at byte " + std::to_string(m_next)));
        }
        const std::size_t n = std::min<std::size_t>(count, m_failAt - m_next);
        std::memcpy(buffer, m_bytes.data() + m_next, n);
        m_next += n;
        return static_cast<UINT>(n);
    }

private:
    std::string m_bytes;
    std::size_t m_failAt;
    std::size_t m_next = 0;
};

// Each character of an ASCII text as one byte, for a test's messages.
inline std::string Narrow(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

// Sets LC_NUMERIC to an installed locale whose decimal point is a comma;
// false when there is none. The caller sets "C" back.
inline bool SetDecimalCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            return true;
        }
    }
    return false;
}

// The index, known only at run time. Out-of-range indices in tests go through
// it: GCC's -Warray-bounds at -O2 and above sees a constant one reach the array
// past the range test that throws, and fails a warnings-as-errors build.
inline int RunTimeIndex(int index) {
    volatile int opaque = index;
    return opaque;
}

// Runs f, which must throw a new E; deletes it and returns its reason.
template <typename E, typename F>
CString ExpectThrown(F f) {
    try {
        f();
    } catch (E* e) {
        CString reason = e->GetReason();
        e->Delete();
        return reason;
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}
