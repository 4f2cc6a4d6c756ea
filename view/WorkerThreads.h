#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A small pool of threads that run one task together with the thread that
// asks: Run(n, task) runs task on n - 1 pool threads and on the caller at
// once and returns when every one of them has returned. The threads are made
// when first needed and wait between tasks; they end with the pool. One Run
// at a time.
class WorkerThreads {
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    void Run(int count, const std::function<void()>& task);

    // The processors this process may run on (its affinity, as taskset sets
    // it), at least 1.
    static int MachineCount();

private:
    void Loop(int index);

    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_finished;
    std::vector<std::thread> m_threads;
    const std::function<void()>* m_task = nullptr;
    int m_wanted = 0;  // pool threads that take part in the current task
    int m_running = 0; // of those, still running it
    std::uint64_t m_epoch = 0;
    bool m_stop = false;
};
