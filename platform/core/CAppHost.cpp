#include "platform/core/CAppHost.h"

namespace {
CAppHost* theHost = nullptr;
}

CAppHost::CAppHost() {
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
