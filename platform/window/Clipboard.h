#pragma once

#include "platform/core/CString.h"

class PixelBuffer;

// The desktop's clipboard, through the running GUI application's (none
// without one: then nothing is put and nothing is found).
class Clipboard {
public:
    static void SetText(const CString& text);
    // The clipboard's text; empty when it holds none.
    static CString GetText();
    // A picture, at its device pixel ratio, for programs that paste images.
    static void SetImage(const PixelBuffer& image);
};
