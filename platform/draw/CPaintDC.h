#pragma once

#include "platform/draw/CDC.h"

class QImage;

// The context of one paint: it draws into target, the picture that the paint
// puts on the window (or, without a window, the picture itself). Bitmaps
// cannot be selected into it; BitBlt copies into it.
class CPaintDC : public CDC {
public:
    // target is converted to Format_RGB32 if it has another format; it must
    // outlive the context.
    explicit CPaintDC(QImage& target);
};
