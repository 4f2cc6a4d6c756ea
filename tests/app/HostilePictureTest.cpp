// The pictures --output writes, against what a hostile run may do to them:
// an old picture the user may not write, and signals that end the program
// part-way. Run through the built program as a user would; the folders are
// the test's own and are removed after it.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSphere = "1 1 1 1 1 8 5 2\n";
const std::string kSmallScene = "64 48\n0.01 0.5\n" + kSphere + kSphere + kSphere;

bool IsPng(const std::string& path) {
    return ReadFile(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// The names in folder, sorted: a temporary left behind shows among them.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of the test's own holding the scene, empty of anything else.
class HostilePicture : public testing::Test {
protected:
    HostilePicture() : m_folder(TestFilePath(".d")) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        fs::create_directory(m_folder);
        WriteFile(Scene(), kSmallScene);
    }
    ~HostilePicture() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string In(const std::string& name) const { return m_folder + "/" + name; }
    std::string Scene() const { return In("scene.txt"); }

    std::string m_folder;
};

// ------------------------------------------------ pictures the user may not write

struct ReadOnly {
    const char* name;
    std::vector<std::string> options; // between --output OUT and the scene
    const char* output;               // OUT, in the test's folder
    const char* readOnly;             // the old picture, mode r--r--r--
    bool rootFileRights;              // run with root's rights (when root)
    int status;
    std::vector<std::string> written; // new pictures, the read-only one among them if replaced
};

void PrintTo(const ReadOnly& r, std::ostream* os) {
    *os << r.name;
}

class ReadOnlyPicture : public HostilePicture, public testing::WithParamInterface<ReadOnly> {};

// Renaming over a file needs only the folder's write permission; the old
// picture is refused as cp refuses it, and root keeps what cp lets root do.
TEST_P(ReadOnlyPicture, IsNotReplacedUnlessTheUserMayWriteIt) {
    const ReadOnly& r = GetParam();
    if (r.rootFileRights && ::geteuid() != 0) {
        GTEST_SKIP() << "root's rights need root";
    }
    WriteFile(In(r.readOnly), "old picture");
    ASSERT_EQ(::chmod(In(r.readOnly).c_str(), 0444), 0);
    std::vector<std::string> args = {"--output", In(r.output)};
    args.insert(args.end(), r.options.begin(), r.options.end());
    args.push_back(Scene());
    RunLimits limits;
    limits.withoutRootFileRights = !r.rootFileRights;
    const ProgramRun run = RunProgram(args, "", limits);

    EXPECT_EQ(run.status, r.status) << run.err;
    const bool replaced =
        std::find(r.written.begin(), r.written.end(), r.readOnly) != r.written.end();
    EXPECT_EQ(run.err,
              replaced ? "" : "oskelt: cannot write " + In(r.readOnly) + ": Permission denied\n");
    if (!replaced) {
        EXPECT_TRUE(ReadFile(In(r.readOnly)) == "old picture") << "the old picture stays";
    }
    std::vector<std::string> names = {"scene.txt", r.readOnly};
    for (const std::string& name : r.written) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(name.rfind(".svg") != std::string::npos || IsPng(In(name))) << "a new picture";
        if (name != r.readOnly) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(NamesIn(m_folder), names) << "nothing else, no temporary";
}

INSTANTIATE_TEST_SUITE_P(
    Output, ReadOnlyPicture,
    testing::Values(ReadOnly{"APicture", {}, "o.png", "o.png", false, 1, {}},
                    ReadOnly{"AnSvgPicture", {}, "o.svg", "o.svg", false, 1, {}},
                    // The frames before stay written, those after are not begun.
                    ReadOnly{"AFrame",
                             {"--wheel", "1", "--repeat", "2"},
                             "f-%d.png",
                             "f-1.png",
                             false,
                             1,
                             {"f-0.png"}},
                    ReadOnly{"APictureOfRootsAsRoot", {}, "o.png", "o.png", true, 0, {"o.png"}}),
    [](const testing::TestParamInfo<ReadOnly>& info) { return std::string(info.param.name); });

// ------------------------------------------------ signals part-way

// The largest picture a scene may ask for: its encoding takes long enough for
// a signal to come while it is written.
const std::string kLargeScene = "8192 8192\n0.01 0.5\n" + kSphere + kSphere + kSphere;

// The program has a file of folder open other than the scene: a picture
// being written, named or not.
bool WritesIn(pid_t pid, const std::string& folder, const std::string& scene) {
    std::error_code error;
    for (fs::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && fd != end; fd.increment(error)) {
        std::error_code ignored;
        const std::string target = fs::read_symlink(fd->path(), ignored).native();
        if (target.rfind(folder + "/", 0) == 0 && target != scene) {
            return true;
        }
    }
    return false;
}

// The program has ended, and is still to be waited for.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

bool HasUnnamedFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// A whole PNG file: its last chunk is there.
bool IsWholePng(const std::string& path) {
    const std::string bytes = ReadFile(path);
    const std::string end("IEND\xae\x42\x60\x82", 8);
    return IsPng(path) && bytes.size() > end.size() &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

struct Signalled {
    const char* name;
    int signal;
    bool afterAFrame;  // sent while the second of a sequence of frames is written
    bool unnamedFiles; // leaves nothing only where the file system has unnamed files
};

void PrintTo(const Signalled& s, std::ostream* os) {
    *os << s.name;
}

class SignalledOutput : public HostilePicture, public testing::WithParamInterface<Signalled> {};

// The old picture stays, the frames before stay whole, no temporary file is
// left, and the program ends by the signal (a shell's status 128 + N).
TEST_P(SignalledOutput, LeavesNoTemporary) {
    const Signalled& s = GetParam();
    if (s.unnamedFiles && !HasUnnamedFiles(m_folder)) {
        GTEST_SKIP() << "the test's file system has no unnamed files";
    }
    WriteFile(Scene(), kLargeScene);
    WriteFile(In("o.png"), "old picture");
    const std::vector<std::string> args =
        s.afterAFrame
            ? std::vector<std::string>{"--output", In("f-%d.png"), "--wheel", "1", "--repeat",
                                       "3",        Scene()}
            : std::vector<std::string>{"--output", In("o.png"), Scene()};
    const StartedProgram started = StartProgram(args);
    ASSERT_GT(started.pid, 0);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < started.deadline && !HasEnded(started.pid)) {
        seen = (!s.afterAFrame || fs::exists(In("f-0.png"))) &&
               WritesIn(started.pid, m_folder, Scene());
        if (!seen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (seen) {
        ::kill(started.pid, s.signal);
    }
    const ProgramRun run = FinishProgram(started);
    ASSERT_TRUE(seen) << "the program ended before it wrote: " << run.err;
    EXPECT_EQ(run.signal, s.signal) << run.status << " " << run.err;
    EXPECT_TRUE(ReadFile(In("o.png")) == "old picture") << "the old picture stays";
    for (const std::string& name : NamesIn(m_folder)) {
        if (name != "scene.txt" && name != "o.png") {
            EXPECT_TRUE(name.rfind("f-", 0) == 0 && IsWholePng(In(name))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Output, SignalledOutput,
    testing::Values(Signalled{"Term", SIGTERM, false, false},
                    Signalled{"Int", SIGINT, false, false}, Signalled{"Hup", SIGHUP, false, false},
                    Signalled{"TermInALaterFrame", SIGTERM, true, false},
                    // Nothing can be removed after these: the file has no name to leave.
                    Signalled{"Kill", SIGKILL, false, true},
                    Signalled{"KillInALaterFrame", SIGKILL, true, true}),
    [](const testing::TestParamInfo<Signalled>& info) { return std::string(info.param.name); });

// A file-size limit (ulimit -f) ends the program with SIGXFSZ in the middle
// of the write; the temporary file vanishes with it.
TEST_F(HostilePicture, AFileSizeLimitThatEndsTheProgramLeavesNoTemporary) {
    if (!HasUnnamedFiles(m_folder)) {
        GTEST_SKIP() << "the test's file system has no unnamed files";
    }
    WriteFile(Scene(), kLargeScene);
    WriteFile(In("o.bmp"), "old picture");
    RunLimits limits;
    limits.fileSize = 1 << 20;
    limits.fileSizeKills = true;
    const ProgramRun run = RunProgram({"--output", In("o.bmp"), Scene()}, "", limits);
    EXPECT_EQ(run.signal, SIGXFSZ) << run.status << " " << run.err;
    EXPECT_EQ(ReadFile(In("o.bmp")), "old picture");
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"o.bmp", "scene.txt"}));
}

// ------------------------------------------------ two file systems

// Two files on two file systems may have the same inode number: only the
// device and the inode together say that two names are one file. Two small
// file systems of the test's own, in a mount namespace of its own so that no
// other process sees them and none outlives the test program.
TEST_F(HostilePicture, APictureWithTheScenesInodeOnAnotherFileSystemIsWritten) {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        GTEST_SKIP() << "mounting needs root";
    }
    const std::string a = In("a");
    const std::string b = In("b");
    for (const std::string& folder : {a, b}) {
        fs::create_directory(folder);
        ASSERT_EQ(::mount("oskelt-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m"),
                  0)
            << std::strerror(errno);
    }
    WriteFile(a + "/scene.txt", kSmallScene);
    WriteFile(b + "/o.png", "old picture");
    struct stat scene {};
    struct stat picture {};
    ASSERT_EQ(::stat((a + "/scene.txt").c_str(), &scene), 0);
    ASSERT_EQ(::stat((b + "/o.png").c_str(), &picture), 0);
    const bool sameInode = scene.st_ino == picture.st_ino;

    const ProgramRun run = RunOutput(b + "/o.png", {}, a + "/scene.txt");
    const bool written = IsPng(b + "/o.png");
    const bool sceneKept = ReadFile(a + "/scene.txt") == kSmallScene;
    for (const std::string& folder : {a, b}) {
        EXPECT_EQ(::umount2(folder.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
    if (!sameInode) {
        GTEST_SKIP() << "the two file systems gave their files different inode numbers";
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(written);
    EXPECT_TRUE(sceneKept);
}

} // namespace
