#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A mutex and the condition its waiters wait on: state shared between threads
// is read and changed only under a Lock of the monitor, and whoever changes
// it calls NotifyAll, with the lock held or just after, so that every waiter
// looks at the state again. A waiter names what it waits for as a predicate,
// which is evaluated under the lock.
class Monitor {
public:
    using Lock = std::unique_lock<std::mutex>;

    Monitor() = default;
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    [[nodiscard]] Lock Enter() { return Lock(m_mutex); }
    void NotifyAll() { m_changed.notify_all(); }

    // Until done() holds.
    template <class Done>
    void Wait(Lock& lock, Done done) {
        m_changed.wait(lock, done);
    }
    // Until done() holds or timeout has passed; returns done().
    template <class Done, class Rep, class Period>
    bool WaitFor(Lock& lock, std::chrono::duration<Rep, Period> timeout, Done done) {
        return m_changed.wait_for(lock, timeout, done);
    }
    // Until the next change (or a spurious wake-up): for a loop that looks at
    // the whole state itself each time round.
    void WaitForChange(Lock& lock) { m_changed.wait(lock); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
