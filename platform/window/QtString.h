#pragma once

#include "platform/core/CString.h"

#include <QString>

// Text crossing between the framework's strings and Qt's.
inline QString ToQString(const CString& s) {
    return QString::fromStdWString(s.Str());
}
inline CString FromQString(const QString& s) {
    return CString(s.toStdWString());
}
