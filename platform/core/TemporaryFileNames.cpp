/*
 * Holds the names of temporary files in a fixed table, so that a signal ending the program can
 * remove them first. Add claims a place and publishes the path, Remove frees the place without
 * touching the file, and the handler unlinks whatever is named at that moment. The handler takes
 * no lock and allocates nothing; the atomic states alone tell it which paths are complete.
 */
#include "platform/core/TemporaryFileNames.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

enum State : int { kFree, kFilling, kNamed };

struct Place {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

// More than the files the program ever writes at once.
constexpr int kPlaces = 8;
Place g_places[kPlaces];

const int kSignals[] = {SIGHUP, SIGINT, SIGTERM};

void RemoveAndEnd(int signal) {
    const int savedErrno = errno;
    for (Place& place : g_places) {
        // A place still in kFilling is passed over, since its path may be half copied.
        if (place.state.load(std::memory_order_acquire) == kNamed) {
            (void)::unlink(place.path);
        }
    }
    errno = savedErrno;
    // SA_RESETHAND has put the default action back and SA_NODEFER lets the
    // signal through at once: it ends the program here.
    (void)::raise(signal);
    ::_exit(128 + signal);
}

bool InstallHandlers() {
    for (const int signal : kSignals) {
        struct sigaction old {};
        // Only a signal with its default action is taken over; one that is ignored, as under
        // nohup, stays ignored.
        if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
            old.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        (void)::sigaction(signal, &action, nullptr);
    }
    return true;
}

} // namespace

int TemporaryFileNames::Add(const std::string& path) {
    static const bool installed = InstallHandlers();
    (void)installed;
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < kPlaces; ++i) {
        // Reset for each place, because a failed exchange overwrites it with the state found.
        int expected = kFree;
        if (g_places[i].state.compare_exchange_strong(expected, kFilling,
                                                      std::memory_order_acquire)) {
            std::memcpy(g_places[i].path, path.c_str(), path.size() + 1);
            // The release pairs with the handler's acquire: whoever sees kNamed sees the whole
            // path.
            g_places[i].state.store(kNamed, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

// Accepts the -1 of a failed Add and does nothing.
void TemporaryFileNames::Remove(int place) {
    if (place >= 0 && place < kPlaces) {
        g_places[place].state.store(kFree, std::memory_order_release);
    }
}
