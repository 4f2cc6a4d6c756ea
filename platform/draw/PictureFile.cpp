#include "platform/draw/PictureFile.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/AtomicFileDevice.h"

#include <QImage>
#include <QImageWriter>

bool PictureFile::SavePng(const QImage& picture, const CString& path, CString& reason) {
    CAtomicFile file;
    if (!file.Open(path, reason)) {
        return false;
    }
    AtomicFileDevice device(file);
    QImageWriter writer(&device, "png");
    const bool encoded = writer.write(picture);
    if (!file.GetError().IsEmpty() || !encoded) {
        reason = !file.GetError().IsEmpty() ? file.GetError()
                                            : CString(writer.errorString().toStdWString());
        file.Abort();
        return false;
    }
    if (!file.Commit()) {
        reason = file.GetError();
        return false;
    }
    return true;
}
