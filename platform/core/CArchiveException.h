/*
 * Adds a cause code to the reason text that CException keeps, so whoever catches a failed read can
 * tell kinds of failure apart.
 */
#pragma once

#include "platform/core/CException.h"

// A malformed or unreadable archive.
class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    explicit CArchiveException(Cause cause = none, CString reason = {})
        : CException(std::move(reason)), m_cause(cause) {}

    Cause m_cause;
};
