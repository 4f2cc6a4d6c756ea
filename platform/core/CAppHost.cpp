/*
 * Holds the registered application object and routes its messages to a capture or to ShowMessage.
 */
#include "platform/core/CAppHost.h"

#include "platform/core/MessageCapture.h"

namespace {
CAppHost* theHost = nullptr;
}

CAppHost::CAppHost() {
    // A further host built meanwhile neither replaces the first nor, when destroyed, unregisters
    // it.
    if (theHost == nullptr) {
        theHost = this;
    }
}

CAppHost::~CAppHost() {
    if (theHost == this) {
        theHost = nullptr;
    }
}

CAppHost* AfxGetHost() {
    return theHost;
}

int CAppHost::Report(const CString& text, UINT type, const CString& detail) {
    if (m_capture != nullptr) {
        m_capture->Add(text, detail);
        return IDOK;
    }
    return ShowMessage(text, type, detail);
}
