/*
 * Finds the window program from the running executable's own location and replaces the process
 * with it.
 */
#include "app/cli/WindowProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <unistd.h>

std::string WindowProgram::Path(std::string& reason) {
    char self[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        reason = std::strerror(errno);
        return {};
    }
    const std::string program(self, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return program.substr(0, slash == std::string::npos ? 0 : slash + 1) + kRelativePath;
}

int WindowProgram::Exec(char** argv) {
    std::string reason;
    const std::string path = Path(reason);
    if (!path.empty()) {
        // Text still buffered in stdout would be lost when execv replaces the process.
        std::fflush(stdout);
        execv(path.c_str(), argv);
        // Reached only on failure, as a successful execv does not return.
        reason = std::strerror(errno);
    }
    std::fprintf(stderr, "oskelt: the window program %s cannot be started: %s\n",
                 path.empty() ? kRelativePath : path.c_str(), reason.c_str());
    return 1;
}
