/*
 * Runs one task on the caller and on pooled threads at once. Run publishes the task and a new
 * epoch under the mutex, wakes the pool, works itself, then waits until no helper is running. Loop
 * sleeps until the epoch changes or the destructor sets the stop flag.
 */
#include "view/WorkerThreads.h"

#include <sched.h>

int WorkerThreads::MachineCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) {
            return n;
        }
    }
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

WorkerThreads::~WorkerThreads() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_start.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void WorkerThreads::Run(int count, const std::function<void()>& task) {
    const int helpers = count > 1 ? count - 1 : 0;
    if (helpers > 0) {
        std::lock_guard lock(m_mutex);
        while (static_cast<int>(m_threads.size()) < helpers) {
            const int index = static_cast<int>(m_threads.size());
            m_threads.emplace_back([this, index] { Loop(index); });
        }
        m_task = &task;
        m_wanted = helpers;
        m_running = helpers;
        // A thread not yet waiting at notify_all still sees the changed epoch and joins in.
        ++m_epoch;
    }
    if (helpers > 0) {
        m_start.notify_all();
    }
    task();
    if (helpers > 0) {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_running == 0; });
        m_task = nullptr;
    }
}

void WorkerThreads::Loop(int index) {
    std::uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_start.wait(lock, [&] { return m_stop || m_epoch != seen; });
        if (m_stop) {
            return;
        }
        seen = m_epoch;
        // With three pooled threads, Run(2, task) wants one: index 0 works, 1 and 2 sleep again,
        // uncounted in m_running.
        if (index >= m_wanted) {
            continue;
        }
        const std::function<void()>* task = m_task;
        lock.unlock();
        (*task)();
        lock.lock();
        if (--m_running == 0) {
            m_finished.notify_all();
        }
    }
}
