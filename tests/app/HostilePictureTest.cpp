// The pictures --output writes, against what a hostile run may do to them:
// an old picture the user may not write, and signals that end the program
// part-way. Run through the built program as a user would; the folders are
// the test's own and are removed after it.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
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

} // namespace
