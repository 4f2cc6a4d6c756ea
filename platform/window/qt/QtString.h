#pragma once

#include "platform/core/CString.h"

#include <QString>

// Text crossing between the framework's strings and Qt's. Towards Qt a string
// becomes what people read (CString::ForDisplay): a byte of a file name that is
// not UTF-8 shows as "\xe8", since a QString cannot hold it. A file name that
// must survive the trip goes as bytes instead (CString::ToFileName).
inline QString ToQString(const CString& s) {
    return QString::fromStdWString(s.ForDisplay().Str());
}
inline CString FromQString(const QString& s) {
    return CString(s.toStdWString());
}
