// The settings file in the window: what the program does with a settings file
// that is no regular file, too large or garbage, and what it tells the user.
// The program's own runs on such files (it must not wait, nor replace a
// device) are in HostileFileTest.

#include "platform/window/CRecentFileList.h"
#include "platform/window/CStatusBar.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/ModalDialogDriver.h"

#include <QFileInfo>

#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Where the settings file belongs, and the folder it is in, made empty.
struct SettingsPlace {
    std::string file;
    std::string folder;
};

SettingsPlace EmptySettingsPlace() {
    const std::string file = QFile::encodeName(AppSettings().fileName()).toStdString();
    const std::string folder = fs::path(file).parent_path().string();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return {file, folder};
}

std::string Quoted(const std::string& path) {
    return "The settings file \"" + path + "\" ";
}

struct Hostile {
    const char* name;
    // Puts the hostile thing where the settings file belongs.
    std::function<void(const SettingsPlace&)> make;
    // The status bar's words after start-up, the file's place standing for {f}.
    std::string notice;
    // What must be where the file was afterwards.
    fs::file_type left;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

const std::string kDefaultsKept = "is not a regular file: the default settings are used, and "
                                  "changes to them are kept until the program ends";

class SettingsFileWindow : public ShellTest, public testing::WithParamInterface<Hostile> {};

TEST_P(SettingsFileWindow, StartsWithDefaultsKeepsTheNodeAndSaysSoOnce) {
    const Hostile& h = GetParam();
    const SettingsPlace place = EmptySettingsPlace();
    h.make(place);
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(Start({kExample}));
    std::string notice = h.notice;
    for (std::size_t at = notice.find("{f}"); at != std::string::npos; at = notice.find("{f}")) {
        notice.replace(at, 3, place.file);
    }
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0).ToUtf8(), notice);
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1) << "kept in memory all the same";
    EXPECT_FALSE(View().IsSmoothLines()) << "the default";

    // Later changes are kept as quietly.
    Frame().GetMessageBar()->SetPaneText(0, L"x");
    Choose(ID_VIEW_SMOOTH_LINES);
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"x"));
    EXPECT_TRUE(answerer.seen.empty()) << answerer.seen[0].informativeText.toStdString();
    EXPECT_EQ(fs::symlink_status(place.file).type(), h.left);
    app.ExitInstance();
    std::error_code ignored;
    fs::remove_all(place.folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFileWindow,
    testing::Values(
        Hostile{"AFifo",
                [](const SettingsPlace& p) { ASSERT_EQ(::mkfifo(p.file.c_str(), 0600), 0); },
                Quoted("{f}") + kDefaultsKept, fs::file_type::fifo},
        Hostile{"ADevice", [](const SettingsPlace& p) { MakeDeviceNode(p.file); },
                Quoted("{f}") + kDefaultsKept, fs::file_type::character},
        Hostile{"ALinkToADevice",
                [](const SettingsPlace& p) {
                    MakeDeviceNode(p.folder + "/null");
                    fs::create_symlink("null", p.file);
                },
                Quoted("{f}") + kDefaultsKept, fs::file_type::symlink},
        Hostile{"AFolder", [](const SettingsPlace& p) { fs::create_directory(p.file); },
                Quoted("{f}") + kDefaultsKept, fs::file_type::directory},
        // Nothing to read: no notice then, but the write through it is refused.
        Hostile{"ALinkToNothing",
                [](const SettingsPlace& p) { fs::create_symlink("gone.conf", p.file); },
                Quoted("{f}") + "cannot be replaced (it is a symbolic link to a file that does not "
                                "exist): changes to the settings are kept until the program ends",
                fs::file_type::symlink},
        // Too large to be settings: read as none, then replaced.
        Hostile{"ASettingsFileOfTwoMebibytes",
                [](const SettingsPlace& p) {
                    WriteFile(p.file, "[Settings]\nSmoothLines=1\n");
                    fs::resize_file(p.file, 2u << 20);
                },
                Quoted("{f}") + "is larger than 1 MiB: the default settings are used",
                fs::file_type::regular}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// Garbage is read as far as it makes sense and then replaced with the
// settings; its write succeeds, so there is no warning.
TEST_F(ShellTest, ASettingsFileOfRandomBytesGivesNoWarningAndIsReplaced) {
    const SettingsPlace place = EmptySettingsPlace();
    std::mt19937 random(20261225);
    std::string bytes(64 << 10, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xFF);
    }
    WriteFile(place.file, bytes);
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(Start({kExample}));
    EXPECT_TRUE(answerer.seen.empty()) << answerer.seen[0].informativeText.toStdString();
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));
    QSettings settings = AppSettings();
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
              Abs(kExample));
}

// A link to a regular file is followed: the file it leads to holds the
// settings, and the link stays.
TEST_F(ShellTest, ASettingsFileThatIsALinkToARegularFileIsReadAndWrittenThroughIt) {
    const SettingsPlace place = EmptySettingsPlace();
    const std::string target = place.folder + "/elsewhere.conf";
    WriteFile(target, "[Settings]\nSmoothLines=1\n");
    fs::create_symlink("elsewhere.conf", place.file);
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(Start({kExample}));
    EXPECT_TRUE(View().IsSmoothLines());
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(fs::symlink_status(place.file).type(), fs::file_type::symlink);
    QSettings settings(QString::fromStdString(target), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
              Abs(kExample));
    EXPECT_EQ(settings.value(QStringLiteral("Settings/SmoothLines")).toInt(), 1);
}

} // namespace
