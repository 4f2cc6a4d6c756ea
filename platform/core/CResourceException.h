#pragma once

#include "platform/core/CException.h"

// A drawing object (a pen, a picture) could not be made.
class CResourceException : public CException {
public:
    using CException::CException;
};
