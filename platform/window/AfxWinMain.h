#pragma once

#include "platform/core/CString.h"

#include <vector>

class CWinApp;

// The desktop program's run: hands params (the file names the program's own
// parser left) to app, then InitInstance, the event loop, ExitInstance. A
// QApplication must exist, and outlive app. Returns the exit code: 1 when
// InitInstance failed, otherwise the event loop's.
int AfxWinMain(CWinApp& app, std::vector<CString> params);
