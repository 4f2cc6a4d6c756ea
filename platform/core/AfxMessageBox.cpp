/*
 * Hands messages to the registered application object's Report, or writes them to standard error
 * when there is none.
 */
#include "platform/core/AfxMessageBox.h"

#include "platform/core/CAppHost.h"

#include <cstdio>

int AfxMessageBox(const CString& text, UINT type, UINT /*helpId*/) {
    return AfxMessageBoxWithDetail(text, type, {});
}

int AfxMessageBoxWithDetail(const CString& text, UINT type, const CString& detail) {
    if (CAppHost* host = AfxGetHost()) {
        return host->Report(text, type, detail);
    }
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
    if (!detail.IsEmpty()) {
        std::fprintf(stderr, "%s\n", detail.ToUtf8().c_str());
    }
    // Nobody can answer here, so the result is IDOK whatever buttons type asks for.
    return IDOK;
}
