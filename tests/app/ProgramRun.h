#pragma once

// Runs the built program as a user would, as a child process with its
// standard output and error caught in files of the test's output folder,
// standard input from an empty file of the test's own, and no display.

#include "tests/support/RootFileRights.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ProgramRun {
    int status; // the exit status, -1 when the program did not exit by itself
    std::string out;
    std::string err;
    int signal = 0;        // the signal that ended it; 0 when it exited
    bool timedOut = false; // it was still running at the wall-clock limit and was killed
    long peakKiB = 0;      // its peak resident memory, in KiB
};

// What one run may cost. The harness kills the program at the wall-clock
// limit, and the address-space limit makes an allocation beyond it fail.
struct RunLimits {
    std::chrono::milliseconds wallClock = std::chrono::seconds(120);
    // Bytes; 0 for none. A program built with AddressSanitizer reserves
    // terabytes of address space for its shadow memory and cannot run under one.
    std::uint64_t addressSpace = 0;
    // Bytes any file the program writes may have; 0 for no limit. SIGXFSZ is
    // ignored, so a write beyond it fails ("File too large") as one on a full
    // disk does, instead of ending the program.
    std::uint64_t fileSize = 0;
    // SIGXFSZ keeps its default action instead: a write beyond fileSize ends
    // the program, as under a shell's ulimit -f.
    bool fileSizeKills = false;
    // Where standard output goes instead of the run's own file (a node like
    // the full device, made with MakeDeviceNode);
    // out is then empty.
    std::string standardOutput;
    // A file that standard input reads instead of nothing.
    std::string standardInput;
    // Run by root, the program runs without root's file rights (see
    // RootFileRights.h); a refusal to drop them ends the child with 126.
    bool withoutRootFileRights = false;
};

// A program started and not yet waited for.
struct StartedProgram {
    pid_t pid = -1; // -1 when it could not be started
    std::chrono::steady_clock::time_point deadline;
    RunLimits limits;
};

// Starts the program with args, without DISPLAY and WAYLAND_DISPLAY;
// FinishProgram waits for it. environment holds NAME=VALUE assignments
// separated by spaces (e.g. "QT_QPA_PLATFORM=xcb"), set for the program only.
inline StartedProgram StartProgram(const std::vector<std::string>& args,
                                   const std::string& environment = "",
                                   const RunLimits& limits = {}) {
    const std::string outPath = TestFilePath(".stdout");
    const std::string errPath = TestFilePath(".stderr");

    std::vector<std::string> assignments;
    std::istringstream words(environment);
    for (std::string word; words >> word;) {
        assignments.push_back(word);
    }
    const auto overridden = [&](const char* entry) {
        const char* eq = std::strchr(entry, '=');
        const std::string name(entry, eq != nullptr ? static_cast<std::size_t>(eq - entry)
                                                    : std::strlen(entry));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY") {
            return true;
        }
        for (const std::string& a : assignments) {
            if (a.compare(0, name.size() + 1, name + "=") == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!overridden(*e)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), assignments.begin(), assignments.end());

    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> argvStrings = {OSKELT_EXECUTABLE};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::string inPath = limits.standardInput;
    if (inPath.empty()) {
        inPath = TestFilePath(".stdin");
        WriteFile(inPath, "");
    }
    const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = limits.standardOutput.empty()
                        ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                        : ::open(limits.standardOutput.c_str(), O_WRONLY | O_CLOEXEC);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0 || err < 0) {
        ADD_FAILURE() << "cannot open the files of a program run: " << std::strerror(errno);
        return {};
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (limits.addressSpace != 0) {
            const rlimit as{limits.addressSpace, limits.addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        if (limits.fileSize != 0) {
            // An ignored signal stays ignored across execve.
            ::signal(SIGXFSZ, limits.fileSizeKills ? SIG_DFL : SIG_IGN);
            const rlimit fsize{limits.fileSize, limits.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &fsize);
        }
        if (limits.withoutRootFileRights && ::geteuid() == 0 && !DropRootFileRights()) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    ::close(err);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the program: " << std::strerror(errno);
        return {};
    }
    return {pid, std::chrono::steady_clock::now() + limits.wallClock, limits};
}

// Waits for a started program to end, killing it at its wall-clock limit.
inline ProgramRun FinishProgram(const StartedProgram& started) {
    ProgramRun run{-1, "", ""};
    if (started.pid < 0) {
        return run;
    }
    const pid_t pid = started.pid;
    const auto deadline = started.deadline;
    const RunLimits& limits = started.limits;
    const std::string outPath = TestFilePath(".stdout");
    const std::string errPath = TestFilePath(".stderr");
    int raw = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(pid, &raw, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "cannot wait for the program: " << std::strerror(errno);
            return run;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
            }
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    run.peakKiB = usage.ru_maxrss;
    run.out = limits.standardOutput.empty() ? ReadFile(outPath) : std::string();
    run.err = ReadFile(errPath);
    return run;
}

// Runs the program with args and waits for it (StartProgram).
inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             const std::string& environment = "", const RunLimits& limits = {}) {
    return FinishProgram(StartProgram(args, environment, limits));
}

// oskelt --output out, then options, then the scene.
inline ProgramRun RunOutput(const std::string& out, const std::vector<std::string>& options,
                            const std::string& scene) {
    std::vector<std::string> args = {"--output", out};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(scene);
    return RunProgram(args);
}
