#pragma once

#include <QIODevice>

class CAtomicFile;

// A write-only QIODevice over a CAtomicFile, so that Qt's writers (QImage::save,
// QImageWriter) stream into it. It buffers nothing: each write of Qt's is a
// CAtomicFile::Write. A failed write is not passed on to Qt: its PNG encoder
// would print a message of its own on standard error. The encoder runs to its
// end, the rest of the bytes go nowhere, and the file keeps the reason, so
// whatever Qt reports, CAtomicFile::GetError and Commit decide.
class AtomicFileDevice : public QIODevice {
public:
    // Opens the device for writing; file must be open and outlive the device.
    explicit AtomicFileDevice(CAtomicFile& file);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    CAtomicFile& m_file;
};
