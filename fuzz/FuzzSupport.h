#pragma once

// What the fuzz targets share: the application object that swallows messages,
// the check that turns a broken invariant into a crash, and the bound on the
// size of a scene that keeps every input fast.

#include "platform/core/CAppHost.h"

#include <cstdint>

// The loader's own bound lets a scene cost seconds (that is what the hostile
// file tests measure); with it, a fuzzer spends its time in a few slow inputs
// and reports them as timeouts. The lower bound goes through the same checks.
inline constexpr std::int64_t kFuzzMaxScenePoints = 20000;

// Counts the messages instead of showing them.
class SilentHost : public CAppHost {
public:
    int ShowMessage(const CString&, UINT, const CString&) override {
        ++messages;
        return IDOK;
    }

    int messages = 0;
};

// A broken invariant: a crash the fuzzer reports with the input.
inline void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}
