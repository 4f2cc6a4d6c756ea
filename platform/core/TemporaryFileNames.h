#pragma once

#include <string>

// The names of the temporary files being written, removed when SIGTERM,
// SIGINT or SIGHUP ends the program, which then ends as the signal would
// have ended it (its default action: the exit status a shell shows is
// 128 + the signal's number). A signal that is ignored or handled elsewhere
// when the first name is added stays so.
//
// The names live in a table of a few fixed places, made before any signal
// can come, which the signal's handler only reads: it allocates nothing and
// makes no call but unlink and raise. A signal handler can reach nothing
// but such a table, and this is the process's only one.
class TemporaryFileNames {
public:
    // The place of path in the table, or -1 when the table is full or path is
    // longer than any the system takes: a signal then leaves that file.
    static int Add(const std::string& path);
    // Frees the place that Add gave; -1 is harmless.
    static void Remove(int place);
};
