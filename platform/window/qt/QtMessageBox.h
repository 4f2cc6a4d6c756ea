#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

class QWidget;

// A modal message box on Qt: the icon from the MB_ICON* bits of type, one OK
// button, detail (when not empty) shown below the text. Texts are plain, never
// rich text. Returns IDOK, also when the box was closed another way.
int ShowMessageBox(QWidget* parent, const CString& title, const CString& text, UINT type,
                   const CString& detail);
