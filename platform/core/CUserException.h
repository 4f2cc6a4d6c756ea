#pragma once

#include "platform/core/CException.h"

// A dialog's data exchange failed; the user has already been told why.
class CUserException : public CException {
public:
    using CException::CException;
};
