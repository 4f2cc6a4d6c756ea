#pragma once

// Runs the built program as a user would, as a child process with its
// standard output and error caught in files of the test's output folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ProgramRun {
    int status; // the exit status, -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char ch : s) {
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return q + "'";
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A path in the test's output folder named after the running test.
inline std::string OutputPath(const std::string& suffix) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& ch : name) {
        ch = ch == '/' ? '-' : ch;
    }
    return std::string(OSKELT_TEST_OUTPUT_DIR) + "/" + name + suffix;
}

inline std::string WriteScene(const std::string& text, const std::string& suffix = ".txt") {
    const std::string path = OutputPath(suffix);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the program with args, without a display. environment goes before the
// program as `env` arguments (e.g. "QT_QPA_PLATFORM=xcb").
inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             const std::string& environment = "") {
    const std::string out = OutputPath(".stdout");
    const std::string err = OutputPath(".stderr");
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " + Quoted(OSKELT_EXECUTABLE);
    for (const std::string& a : args) {
        command += " " + Quoted(a);
    }
    command += " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, ReadAll(out), ReadAll(err)};
}
