// The settings file, against what a hostile one may do to the program: a FIFO
// that would keep it from starting, a device it would replace, a file so
// large that reading it would cost gigabytes. The window runs on Qt's
// offscreen platform with HOME and XDG_CONFIG_HOME in a folder of the test's
// own; the nodes are the test's own too, made with mknod. What the window
// says of such a file is tested in SettingsFileTest.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartUp = 20s;
// Far below what reading a large file whole costs, above what the window
// costs with the example scene. A sanitized program keeps freed memory in
// quarantine for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKiB = 768 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kPeakKiB = 768 * 1024;
#else
constexpr long kPeakKiB = 384 * 1024;
#endif
#else
constexpr long kPeakKiB = 384 * 1024;
#endif

// Whether the process's main thread waits for events: start-up is over.
bool WaitsForEvents(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream in(proc + "/syscall");
    std::string number;
    if (in >> number) {
        // poll and ppoll, through which Qt's event loops wait.
        return number == "7" || number == "271";
    }
    // Where the system call may not be read, where the kernel has it sleep.
    std::ifstream wchan(proc + "/wchan");
    std::string where;
    return static_cast<bool>(wchan >> where) && where.find("poll") != std::string::npos;
}

struct WindowRun {
    bool started = false; // it came to wait for events within kStartUp
    long peakKiB = 0;
    std::string err;
};

// Runs the window on the example, with home as HOME and home/config as
// XDG_CONFIG_HOME, until it has waited for events for a while; then ends it.
WindowRun RunWindow(const std::string& home) {
    const std::string errPath = home + "/stderr";
    std::vector<std::string> strings = {OSKELT_EXECUTABLE,
                                        OSKELT_EXAMPLES_DIR "/three-spheres.txt"};
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "HOME=" + home,
                                            "XDG_CONFIG_HOME=" + home + "/config",
                                            "XDG_RUNTIME_DIR=" + home, "MALLOC_ARENA_MAX=2"};
    if (const char* path = std::getenv("PATH")) {
        environment.push_back(std::string("PATH=") + path);
    }
    std::vector<char*> argv;
    for (std::string& s : strings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& s : environment) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err, 1);
        ::dup2(err, 2);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(err);
    WindowRun run;
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the program: " << std::strerror(errno);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartUp;
    int waiting = 0;
    int raw = 0;
    rusage usage{};
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline && waiting < 20) {
        if (::wait4(pid, &raw, WNOHANG, &usage) == pid) {
            ended = true;
            break;
        }
        waiting = WaitsForEvents(pid) ? waiting + 1 : 0;
        std::this_thread::sleep_for(25ms);
    }
    run.started = waiting >= 20;
    if (!ended) {
        ::kill(pid, SIGKILL);
        while (::wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
        }
    }
    run.peakKiB = usage.ru_maxrss;
    run.err = ReadFile(errPath);
    return run;
}

struct Hostile {
    const char* name;
    // Puts the hostile thing at file, the settings file's place in folder.
    std::function<void(const std::string& folder, const std::string& file)> make;
    // What must be at the place afterwards, and whether a device node of the
    // null device's numbers must still be at folder/null.
    fs::file_type left;
    bool node = false;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileSettings : public testing::TestWithParam<Hostile> {
protected:
    HostileSettings() : m_home(TestFilePath(".home")) {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
        fs::create_directories(Folder());
    }
    ~HostileSettings() override {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    std::string Folder() const { return m_home + "/config/Local AppWizard-Generated Applications"; }

    std::string m_home;
};

// The window starts, within its time and memory, and leaves the node as it
// was, with nothing beside it.
TEST_P(HostileSettings, TheWindowStartsAndLeavesTheNodeAsItWas) {
    const Hostile& h = GetParam();
    const std::string folder = Folder();
    const std::string file = folder + "/Oskelt.conf";
    h.make(folder, file);
    const WindowRun run = RunWindow(m_home);
    EXPECT_TRUE(run.started) << "no window within " << kStartUp.count() << " s\n" << run.err;
    EXPECT_LE(run.peakKiB, kPeakKiB) << "peak resident memory " << run.peakKiB << " KiB";
    EXPECT_EQ(fs::symlink_status(file).type(), h.left);
    if (h.left == fs::file_type::character) {
        EXPECT_TRUE(IsDeviceNode(file));
    }
    if (h.left == fs::file_type::regular) {
        EXPECT_LE(fs::file_size(file), 4096u) << "replaced by the settings";
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    if (h.node) {
        EXPECT_TRUE(IsDeviceNode(folder + "/null"));
        EXPECT_EQ(names, (std::vector<std::string>{"Oskelt.conf", "null"}));
    } else {
        EXPECT_EQ(names, (std::vector<std::string>{"Oskelt.conf"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, HostileSettings,
    testing::Values(Hostile{"AFifo",
                            [](const std::string&, const std::string& file) {
                                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                            },
                            fs::file_type::fifo},
                    Hostile{
                        "ADevice",
                        [](const std::string&, const std::string& file) { MakeDeviceNode(file); },
                        fs::file_type::character},
                    Hostile{"ALinkToADevice",
                            [](const std::string& folder, const std::string& file) {
                                MakeDeviceNode(folder + "/null");
                                fs::create_symlink("null", file);
                            },
                            fs::file_type::symlink, true},
                    // A gibibyte without a line end; sparse, so it costs the disk nothing.
                    Hostile{"AGibibyte",
                            [](const std::string&, const std::string& file) {
                                WriteFile(file, "[Settings]\nSmoothLines=");
                                fs::resize_file(file, std::uintmax_t{1} << 30);
                            },
                            fs::file_type::regular}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

} // namespace
