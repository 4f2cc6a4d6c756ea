#pragma once

#include "platform/core/CException.h"

// An index out of range, or an operation the object refuses (storing a document).
class CInvalidArgException : public CException {
public:
    using CException::CException;
};
