#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

// A modal message titled with the application title. Without an application
// object (a unit test that installs none) the text goes to standard error;
// while a MessageCapture lives, it takes the message instead.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);

// The same with a detail text: a reason a person can act on, shown below the
// message (the message box's detail, or the next line on standard error).
int AfxMessageBoxWithDetail(const CString& text, UINT type, const CString& detail);
