/*
 * Hands the text to the descriptor piece by piece until none is left, since one write may take
 * only part.
 */
#include "app/cli/StandardOutput.h"

#include <cerrno>
#include <climits>
#include <ostream>
#include <system_error>
#include <unistd.h>

bool StandardOutput::Write(std::string_view text, std::ostream& err) {
    while (!text.empty()) {
        const ssize_t n =
            ::write(STDOUT_FILENO, text.data(), text.size() < SSIZE_MAX ? text.size() : SSIZE_MAX);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in rather than a stale value.
            const int error = n < 0 ? errno : EIO;
            err << "oskelt: cannot write to standard output: "
                << std::error_code(error, std::generic_category()).message() << "\n";
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
