/*
 * Hands the bytes Qt writes straight on to the atomic file.
 */
#include "platform/draw/AtomicFileDevice.h"

#include "platform/core/CAtomicFile.h"

#include <cstddef>

AtomicFileDevice::AtomicFileDevice(CAtomicFile& file) : m_file(file) {
    // Unbuffered makes QIODevice hand each write directly to writeData, so no bytes wait in the
    // device when the encoder finishes.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFileDevice::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size) {
    if (size < 0) {
        return -1;
    }
    // After a failure CAtomicFile::Write writes nothing more.
    (void)m_file.Write(data, static_cast<std::size_t>(size));
    return size;
}
