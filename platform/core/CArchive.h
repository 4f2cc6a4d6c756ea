#pragma once

#include "platform/core/AfxTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CFile;

// A byte stream over a file or over bytes in memory. Only loading reads; a
// storing archive exists so that a document's Serialize can refuse it, and it
// has nothing to write with.
//
// Reads go through the archive's own buffer, so Read(&b, 1) costs a copy of
// one byte except once per buffer fill.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Neither the file nor the bytes are owned; both must outlive the archive.
    CArchive(CFile* file, Mode mode, UINT bufferSize = 4096);
    CArchive(std::string_view bytes, Mode mode);
    // The bytes of a temporary string would be gone before the first Read.
    CArchive(std::string&& bytes, Mode mode) = delete;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    BOOL IsStoring() const { return m_mode == store ? TRUE : FALSE; }
    BOOL IsLoading() const { return m_mode == load ? TRUE : FALSE; }

    // Up to count bytes; fewer only at the end of the data, 0 once it is
    // reached. A read error of the file, or reading a storing archive, throws a
    // new CArchiveException.
    UINT Read(void* buffer, UINT count) {
        if (count == 1 && m_next != m_end) {
            *static_cast<BYTE*>(buffer) = *m_next++;
            return 1;
        }
        return ReadSlow(buffer, count);
    }

private:
    UINT ReadSlow(void* buffer, UINT count);
    // Refills the buffer from the file; false at the end of the file.
    bool Fill();

    Mode m_mode;
    CFile* m_file = nullptr;
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_bufferSize = 0;
    const BYTE* m_next = nullptr;
    const BYTE* m_end = nullptr;
    bool m_atEnd = false;
};
