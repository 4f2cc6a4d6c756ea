// The worker threads: as many at once as asked, the caller among them.

#include "view/WorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// The threads of this process, as the kernel lists them.
int ProcessThreads() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

// n threads at once, the caller among them, and no more made than the
// largest request asked for (a thread too many would wait unseen), nor any
// that runs the task after Run returned.
TEST(WorkerThreads, RunTheTaskOnAsManyThreadsAsAsked) {
    WorkerThreads threads;
    EXPECT_GE(WorkerThreads::MachineCount(), 1);
    const int before = ProcessThreads();
    const std::vector<int> counts = {1, 4, 2, 6, 3};
    struct Round {
        std::atomic<int> runs{0};
        std::mutex mutex;
        std::set<std::thread::id> ids;
    };
    // Kept until the end, for a late run to be counted.
    std::vector<Round> rounds(counts.size());
    int most = 1;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int count = counts[i];
        SCOPED_TRACE(count);
        most = std::max(most, count);
        Round& round = rounds[i];
        threads.Run(count, [&round, count] {
            {
                std::lock_guard lock(round.mutex);
                round.ids.insert(std::this_thread::get_id());
            }
            // Each waits until all are running: the threads run it together.
            round.runs.fetch_add(1);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (round.runs.load() < count && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        });
        EXPECT_EQ(round.runs.load(), count);
        std::lock_guard lock(round.mutex);
        EXPECT_EQ(round.ids.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(round.ids.count(std::this_thread::get_id()), 1u) << "the caller is one of them";
        EXPECT_EQ(ProcessThreads(), before + most - 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(rounds[i].runs.load(), counts[i]) << "after Run returned";
    }
}

} // namespace
