// The busy cursor where there is no GUI application: the command-line modes
// and the core's tests draw and load without one.

#include "platform/window/CWaitCursor.h"
#include "platform/window/LockKeyState.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(CWaitCursor, DoesNothingWithoutAGuiApplication) {
    {
        CWaitCursor wait;
        const CWaitCursor::Suspended lifted;
    }
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    {
        CWaitCursor wait;
        const CWaitCursor::Suspended lifted;
    }
    EXPECT_FALSE(LockKeyState::Query().known);
}

} // namespace
