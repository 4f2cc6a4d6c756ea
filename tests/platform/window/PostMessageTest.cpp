// Messages posted to a window from other threads arrive on the window's own
// thread, in order, and not after the window is gone.

#include "platform/window/CWnd.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

class Recorder : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> received;
    std::vector<std::thread::id> threads;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        received.emplace_back(message, wParam);
        threads.push_back(std::this_thread::get_id());
        return 0;
    }
};

TEST(PostMessage, ArrivesOnTheWindowsThreadInTheOrderPosted) {
    Recorder window;
    std::thread poster([&] {
        for (WPARAM k = 0; k < 50; ++k) {
            EXPECT_TRUE(window.PostMessage(WM_APP + 1, k));
        }
    });
    poster.join();
    EXPECT_TRUE(window.received.empty()) << "nothing before the event loop runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.received.size() == 50; }, 10000));
    for (WPARAM k = 0; k < 50; ++k) {
        EXPECT_EQ(window.received[k], std::make_pair(UINT{WM_APP + 1}, k));
        EXPECT_EQ(window.threads[k], std::this_thread::get_id());
    }
}

TEST(PostMessage, AWindowGoneFirstGetsNothing) {
    auto* window = new Recorder;
    window->PostMessage(WM_APP + 2);
    delete window;
    // Delivering it would call into the deleted window (the sanitizer run
    // would say so).
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace
