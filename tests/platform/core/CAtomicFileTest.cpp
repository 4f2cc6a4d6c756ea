// Files written whole or not at all: what is replaced, what is refused, and
// what a failure part-way leaves.

#include "platform/core/CAtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names in folder that begin with prefix, the target's own among them.
std::vector<std::string> NamesLike(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().native();
        // A match anywhere in the name counts, so a hidden temporary such as ".new.bmp." with a
        // tail is listed beside "new.bmp". An empty prefix lists the whole folder.
        if (name.find(prefix) != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// A folder of the test's own, empty at the start.
class CAtomicFileTest : public testing::Test {
protected:
    CAtomicFileTest() : m_folder(TestFilePath(".d")) {
        // What an earlier run left behind is removed first, as the tests compare the folder's full
        // list of names.
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
    }
    ~CAtomicFileTest() override {
        // The overload with an error code reports a failure there instead of throwing
        // filesystem_error, which would end the program when it left a destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string In(const std::string& name) const { return m_folder + "/" + name; }

    // Opens, writes and commits in one go. Open fills reason itself; for a later failure it is
    // taken from GetError. On a false return the file is destroyed without a successful commit.
    static bool WriteWhole(const std::string& path, const std::string& bytes, CString& reason) {
        CAtomicFile file;
        if (!file.Open(CString::FromUtf8(path), reason)) {
            return false;
        }
        if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
            reason = file.GetError();
            return false;
        }
        return true;
    }

    std::string m_folder;
};

// The system calls of a write, in order, by name; one of them may fail, and
// a file system may be one without unnamed files.
class RecordedCalls : public FileSystemCalls {
public:
    bool unnamedFiles = true;
    std::string failing; // the name of the call that fails with EIO
    int signal = 0;      // raised at the start of the failing call instead

    // Mutable because the overrides are const, yet each must add its name here.
    mutable std::vector<std::string> calls;

    int OpenUnnamed(const std::string& folder, mode_t mode) const override {
        if (!unnamedFiles) {
            // EOPNOTSUPP is what open gives for O_TMPFILE on a file system without it. This
            // refusal is not recorded in calls, and it takes precedence over failing.
            errno = EOPNOTSUPP;
            return -1;
        }
        return Call("OpenUnnamed") ? FileSystemCalls::OpenUnnamed(folder, mode) : -1;
    }
    int OpenNew(const std::string& path, mode_t mode) const override {
        return Call("OpenNew") ? FileSystemCalls::OpenNew(path, mode) : -1;
    }
    ssize_t Write(int fd, const void* data, std::size_t count) const override {
        return Call("Write") ? FileSystemCalls::Write(fd, data, count) : -1;
    }
    int Sync(int fd) const override { return Call("Sync") ? FileSystemCalls::Sync(fd) : -1; }
    int Close(int fd) const override {
        const bool ok = Call("Close");
        // The descriptor is really closed even when the call is to fail, so that the test leaks
        // none. The errno is set again afterwards, as the real close may have changed it.
        const int closed = FileSystemCalls::Close(fd);
        if (!ok) {
            errno = EIO;
            return -1;
        }
        return closed;
    }
    int LinkUnnamed(int fd, const std::string& path) const override {
        return Call("LinkUnnamed") ? FileSystemCalls::LinkUnnamed(fd, path) : -1;
    }
    int Rename(const std::string& from, const std::string& to) const override {
        return Call("Rename") ? FileSystemCalls::Rename(from, to) : -1;
    }

private:
    // Records the name before it decides, so the failing call is in the list too. False tells the
    // override to return -1 with errno at EIO instead of making the real call; Close alone makes
    // it anyway.
    bool Call(const std::string& name) const {
        calls.push_back(name);
        // An empty failing equals no call's name, so by default all calls go through.
        if (name != failing) {
            return true;
        }
        // With the signal's default action the process ends inside raise; if raise returns, the
        // call goes on to fail with EIO.
        if (signal != 0) {
            ::raise(signal);
        }
        errno = EIO;
        return false;
    }
};

// Whether the file system of folder has unnamed files, as the test's own
// look at it finds.
bool HasUnnamedFiles(const std::string& folder) {
    // O_TMPFILE opens a file without a name in the folder, so the probe leaves nothing there once
    // the descriptor is closed. Any failure to open counts as having none.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

TEST_F(CAtomicFileTest, ANewFileAppearsOnlyWhenCommitted) {
    // Where the file system has no unnamed files, the temporary one is hidden beside it.
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "unnamed files" : "no unnamed files");
        // A second name, because new.png exists after the first pass and the second must create a
        // new file as well.
        const std::string path = In(unnamedFiles ? "new.png" : "new.bmp");
        RecordedCalls calls;
        calls.unnamedFiles = unnamedFiles;
        CAtomicFile file(calls);
        CString reason;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason)) << reason.ToUtf8();
        EXPECT_TRUE(file.Write("abc", 3));
        // A write of no bytes must succeed and add nothing: the content checked below is "abcdef".
        EXPECT_TRUE(file.Write("", 0));
        EXPECT_TRUE(file.Write("def", 3));
        EXPECT_FALSE(fs::exists(path));
        const std::string name = fs::path(path).filename().native();
        const std::vector<std::string> named = NamesLike(m_folder, name);
        // Both must hold: the recorder lets the call through, and the real file system can do it.
        // Otherwise the temporary file needs a name from the start.
        if (unnamedFiles && HasUnnamedFiles(m_folder)) {
            EXPECT_TRUE(named.empty()) << "no name while it is written";
        } else {
            ASSERT_EQ(named.size(), 1u) << "the temporary file";
            // With position 0 rfind matches only at the start, so the name must begin with
            // ".new.bmp." for the target new.bmp.
            EXPECT_EQ(named[0].rfind("." + name + ".", 0), 0u) << "hidden beside it";
        }
        ASSERT_TRUE(file.Commit()) << file.GetError().ToUtf8();
        EXPECT_EQ(ReadFile(path), "abcdef");
        // Only the target's name may remain: the temporary one must have become it, not stand
        // beside it.
        EXPECT_EQ(NamesLike(m_folder, name), std::vector<std::string>{name});
        EXPECT_FALSE(file.IsOpen());

        // The umask decides a new file's bits, as for any file the user makes.
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
        // umask of 022 the file must have 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

// A crash or a power cut after the rename must find the new bytes on the
// disk, never an empty file in the old one's place.
TEST_F(CAtomicFileTest, TheBytesReachTheDiskBeforeTheyReplaceTheOldFile) {
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "unnamed files" : "no unnamed files");
        const std::string path = In("synced.png");
        // Each pass starts from "old" again, as the stream truncates what the pass before
        // committed.
        std::ofstream(path) << "old";
        RecordedCalls calls;
        calls.unnamedFiles = unnamedFiles;
        CAtomicFile file(calls);
        CString reason;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason)) << reason.ToUtf8();
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit()) << file.GetError().ToUtf8();
        const auto& c = calls.calls;
        const auto sync = std::find(c.begin(), c.end(), "Sync");
        const auto rename = std::find(c.begin(), c.end(), "Rename");
        ASSERT_NE(sync, c.end());
        // The vector holds the calls in the order they were made, so the smaller iterator is the
        // earlier call.
        EXPECT_LT(sync, rename);
        // The search starts at the sync, because bytes written after it would not be covered by
        // it.
        EXPECT_EQ(std::find(sync, c.end(), "Write"), c.end()) << "nothing written after it";
    }
}

// Any step of the commit that fails fails the write, and leaves the old file
// and nothing else.
TEST_F(CAtomicFileTest, AFailedStepOfTheCommitFailsTheWrite) {
    for (const bool unnamedFiles : {true, false}) {
        for (const char* step : {"Sync", "LinkUnnamed", "Close", "Rename"}) {
            // Linking gives a name to an unnamed file; without such files the step does not occur,
            // so its failure could not be provoked.
            if (!unnamedFiles && std::string(step) == "LinkUnnamed") {
                continue;
            }
            SCOPED_TRACE(std::string(step) + (unnamedFiles ? ", unnamed files" : ""));
            const std::string path = In("failed.png");
            std::ofstream(path) << "old";
            RecordedCalls calls;
            calls.unnamedFiles = unnamedFiles;
            // Open and Write do not use the failing step, so they must succeed and the failure
            // must come out of Commit.
            calls.failing = step;
            CAtomicFile file(calls);
            CString reason;
            ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason)) << reason.ToUtf8();
            ASSERT_TRUE(file.Write("new", 3));
            EXPECT_FALSE(file.Commit());
            // The text is the system's for EIO, the errno the recorder sets, so the failing call's
            // errno must survive the cleaning up after it.
            EXPECT_EQ(file.GetError(), CString(L"Input/output error"));
            EXPECT_EQ(ReadFile(path), "old");
            // The temporary file has to be removed whichever step failed, including Close and
            // Rename, which come when it already has a name.
            EXPECT_EQ(NamesLike(m_folder, "failed.png"), std::vector<std::string>{"failed.png"});
        }
    }
}

// SIGTERM, SIGINT and SIGHUP while the temporary file has a name (all the
// write without unnamed files, the moment before the rename with them)
// remove it, and the program ends as the signal ends it.
TEST_F(CAtomicFileTest, ASignalLeavesTheOldFileAndNoTemporary) {
    const std::string path = In("signalled.png");
    // Written once for all passes, since none of them may change it.
    std::ofstream(path) << "old";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool unnamedFiles : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(signal)) +
                         (unnamedFiles ? ", before the rename" : ", while written"));
            RecordedCalls calls;
            calls.unnamedFiles = unnamedFiles;
            // An unnamed file gets its name just before the rename, so that is the call to
            // interrupt; without unnamed files the temporary has a name from Open on, and the
            // first Write will do.
            calls.failing = unnamedFiles ? "Rename" : "Write";
            calls.signal = signal;
            // EXPECT_EXIT runs the block in a child process, so the signal ends the child and not
            // the test program. A child that the signal does not end reaches exit(0), which
            // KilledBySignal does not accept.
            EXPECT_EXIT(
                {
                    CAtomicFile file(calls);
                    CString reason;
                    if (file.Open(CString::FromUtf8(path), reason)) {
                        file.Write("new", 3);
                        file.Commit();
                    }
                    std::exit(0);
                },
                testing::KilledBySignal(signal), "");
            EXPECT_EQ(ReadFile(path), "old");
            // The empty prefix lists the whole folder, so a temporary under any name would show.
            EXPECT_EQ(NamesLike(m_folder, ""), std::vector<std::string>{"signalled.png"});
        }
    }
}

TEST_F(CAtomicFileTest, AReplacedFileKeepsItsPermissions) {
    const std::string path = In("old.png");
    std::ofstream(path) << "old";
    // 0640 differs from the 0644 that a new file gets under a umask of 022, so bits taken from the
    // umask would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CString reason;
    ASSERT_TRUE(WriteWhole(path, "new", reason)) << reason.ToUtf8();
    EXPECT_EQ(ReadFile(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(CAtomicFileTest, AbortOrDestructionLeavesTheTargetAsItWas) {
    const std::string path = In("kept.png");
    std::ofstream(path) << "old";
    {
        CAtomicFile file;
        CString reason;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
        file.Write("new", 3);
        // After Abort the file counts as closed, and a Commit that follows must fail without
        // touching the target.
        file.Abort();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Commit());
    }
    {
        CAtomicFile file;
        CString reason;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
        // Neither Commit nor Abort follows: the destructor alone has to drop the temporary file.
        file.Write("new", 3);
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(NamesLike(m_folder, "kept.png"), std::vector<std::string>{"kept.png"});
}

TEST_F(CAtomicFileTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTrace) {
    const std::string path = In("full.png");
    std::ofstream(path) << "old";
    CAtomicFile file;
    CString reason;
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
    {
        // Four blocks of 1000 bytes make 4000 and fit within 4096; the fifth would pass the limit.
        // The loop stops at the first write that reports failure, and ten blocks are more than
        // enough to get there.
        const FileSizeLimit limit(4096);
        const std::string block(1000, 'x');
        bool written = true;
        for (int i = 0; i < 10 && written; ++i) {
            written = file.Write(block.data(), block.size());
        }
        EXPECT_FALSE(written);
    }
    // The limit's scope has ended, so this one byte would fit. It must be refused because the
    // earlier failure is remembered; otherwise a file with a gap could be committed.
    EXPECT_FALSE(file.Write("y", 1)) << "nothing more after a failure, room or not";
    EXPECT_EQ(file.GetError(), CString(L"File too large"));
    EXPECT_FALSE(file.Commit());
    // Commit reports the first error again and does not put one of its own in its place.
    EXPECT_EQ(file.GetError(), CString(L"File too large"));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(NamesLike(m_folder, "full.png"), std::vector<std::string>{"full.png"});
}

TEST_F(CAtomicFileTest, RefusesWhatIsNotARegularFileOrANewNameAndMakesNothing) {
    const std::string fifo = In("fifo");
    // Opening a fifo for writing waits for a reader, so its kind has to be found out without such
    // an open, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(In("folder"));
    // A relative link target is resolved from the link's own folder, so "folder" is the one made
    // above, whatever the working directory.
    fs::create_symlink("folder", In("link-to-folder"));
    // A fatal failure inside a helper ends only the helper; the wrapper makes it end this test
    // too, which needs the node.
    ASSERT_NO_FATAL_FAILURE(MakeDeviceNode(In("null")));
    fs::create_symlink("null", In("link-to-device"));
    fs::create_symlink("nothing.png", In("dangling"));
    // Links are judged by what they lead to. A path that ends in a slash, or is empty, has no file
    // name at all and gets the words "it names a directory", also where the folder exists.
    const struct {
        std::string path;
        const wchar_t* refusal;
    } cases[] = {
        {In("folder"), L"it is a directory"},
        {In("link-to-folder"), L"it is a directory"},
        {In("folder/"), L"it names a directory"},
        {fifo, L"it is not a regular file"},
        {In("null"), L"it is not a regular file"},
        {In("link-to-device"), L"it is not a regular file"},
        {In("dangling"), L"it is a symbolic link to a file that does not exist"},
        {"", L"it names a directory"},
    };
    // The names before the refusals, to compare with those after: a refused Open may leave no
    // temporary file and create no target.
    const auto before = NamesLike(m_folder, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // RefusalOf and Open must give the same words, so that a caller who asks beforehand learns
        // what Open would say.
        EXPECT_EQ(CAtomicFile::RefusalOf(CString::FromUtf8(c.path)), CString(c.refusal));
        CAtomicFile file;
        CString reason;
        EXPECT_FALSE(file.Open(CString::FromUtf8(c.path), reason));
        EXPECT_EQ(reason, CString(c.refusal));
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(NamesLike(m_folder, ""), before);
    // The list of names would not show a node replaced by a regular file of the same name, so its
    // kind is checked too.
    EXPECT_TRUE(IsDeviceNode(In("null")));

    // A name in a folder that is not there is no refusal by kind: Open finds it.
    EXPECT_TRUE(CAtomicFile::RefusalOf(CString::FromUtf8(In("no-such/x.png"))).IsEmpty());
    CAtomicFile file;
    CString reason;
    // Here the reason is the system's own text for ENOENT, not one of the refusals by kind.
    EXPECT_FALSE(file.Open(CString::FromUtf8(In("no-such/x.png")), reason));
    EXPECT_EQ(reason, CString(L"No such file or directory"));
}

TEST_F(CAtomicFileTest, ALinkToARegularFileIsFollowedAndStays) {
    fs::create_directory(In("real"));
    std::ofstream(In("real/picture.png")) << "old";
    fs::create_symlink("real/picture.png", In("link.png"));
    fs::create_symlink("link.png", In("link-to-link.png"));
    CString reason;
    // The path leads over link.png to real/picture.png. A rename onto the path as given would put
    // a regular file in the link's place, so the links have to be resolved before the target is
    // replaced.
    ASSERT_TRUE(WriteWhole(In("link-to-link.png"), "new", reason)) << reason.ToUtf8();
    EXPECT_TRUE(fs::is_symlink(In("link-to-link.png")));
    EXPECT_TRUE(fs::is_symlink(In("link.png")));
    EXPECT_EQ(ReadFile(In("real/picture.png")), "new");
    // The real file's folder must also be free of a left-over temporary.
    EXPECT_EQ(NamesLike(In("real"), ""), std::vector<std::string>{"picture.png"});

    CAtomicFile file;
    ASSERT_TRUE(file.Open(CString::FromUtf8(In("link.png")), reason));
    // The target path is the canonical one, with the links resolved. This write is never
    // committed, so the destructor drops it.
    EXPECT_EQ(file.GetTargetPath(),
              CString::FromUtf8(fs::canonical(In("real/picture.png")).native()));
}

TEST_F(CAtomicFileTest, AFifoPutInThePlaceMeanwhileStaysAndTheWriteFails) {
    const std::string path = In("taken.png");
    CAtomicFile file;
    CString reason;
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
    file.Write("new", 3);
    // The name was free at Open, so only a second look at Commit can find the fifo; a plain rename
    // would replace it without an error.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.GetError(), CString(L"it is not a regular file"));
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(NamesLike(m_folder, "taken.png"), std::vector<std::string>{"taken.png"});
}

TEST_F(CAtomicFileTest, NamesAreTheirBytes) {
    // Not UTF-8, and as long as a name may be: the temporary name is cut to fit.
    const std::string latin1 = In("pic\xe9.png");
    // 251 + 4 = 255 bytes, the longest name common Linux file systems take. A dot in front and a
    // tail behind would go past that.
    const std::string longest = In(std::string(251, 'n') + ".png");
    for (const std::string& path : {latin1, longest}) {
        CString reason;
        ASSERT_TRUE(WriteWhole(path, "bytes", reason)) << reason.ToUtf8();
        EXPECT_EQ(ReadFile(path), "bytes");
    }
    // Two names for two files: a temporary left under a shortened name would make a third.
    EXPECT_EQ(NamesLike(m_folder, "").size(), 2u);
}

} // namespace
