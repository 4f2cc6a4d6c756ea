#pragma once

// Root reads every file whatever its mode through two capabilities,
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH; a process without them meets the
// file modes as an unprivileged user does, still as root, so that it reaches
// the build and the test files wherever they lie (a checkout under /root, mode
// 0700, is out of reach of the user nobody). For a child process: the drop
// cannot be undone.

#include <algorithm>
#include <iterator>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Drops both capabilities from this process's effective, permitted and
// inheritable sets and from its bounding set, so that programs it runs as root
// get them back neither. Only system calls, and so safe between fork and exec.
// false when a step was refused.
inline bool DropRootFileRights() {
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    for (const int cap : caps) {
        if (::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) == 1 &&
            ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) {
            return false;
        }
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    // Both capabilities have numbers below 32: they sit in the first word.
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~mask;
    data[0].permitted &= ~mask;
    data[0].inheritable &= ~mask;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// For the lifetime of the object, the calling thread checks file modes as an
// unprivileged user does: both capabilities leave its effective set only, and
// come back from the permitted set when the object goes. Capabilities are a
// thread's own; other threads keep theirs. Nothing changes for a process
// without them.
class ThreadWithoutRootFileRights {
public:
    ThreadWithoutRootFileRights() {
        if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
            __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3];
            std::copy(std::begin(m_saved), std::end(m_saved), std::begin(data));
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            m_dropped = ::syscall(SYS_capset, &m_header, data) == 0;
        }
    }
    ~ThreadWithoutRootFileRights() {
        if (m_dropped) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    ThreadWithoutRootFileRights(const ThreadWithoutRootFileRights&) = delete;
    ThreadWithoutRootFileRights& operator=(const ThreadWithoutRootFileRights&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_dropped = false;
};
