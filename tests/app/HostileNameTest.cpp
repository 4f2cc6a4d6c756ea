// Names and surroundings that are not what they seem, run through the built
// program as a user would: --output names that hold a printf conversion, scene
// names that are not text for XML, and a display that is named but not there.
// The folders are the test's own.

#include "tests/app/ProgramRun.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr auto kWallClock = std::chrono::seconds(20);
const std::string kSphere = "1 1 1 1 1 8 5 2\n";
const std::string kSmallScene = "64 48\n0.01 0.5\n" + kSphere + kSphere + kSphere;

std::string Example() {
    return ReadFile(OSKELT_EXAMPLES_DIR "/three-spheres.txt");
}

// A folder of the test's own, emptied first, with the example scene in it.
std::string FreshFolder(const std::string& suffix) {
    const std::string folder = TestFilePath(suffix);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

// printf's integer conversions are no file name: read as one, the name would
// hold only the last frame. Each is refused as "%3d" is, before anything is
// drawn.
TEST(HostileOutputName, APrintfIntegerConversionIsRefusedAndNothingIsWritten) {
    for (const char* name : {"f-%.3d.png", "f-% d.png", "f-%'d.png", "f-%1$d.png", "f-%5.3d.png",
                             "f-%+d.png", "f-%3d.png", "f-%.3i.svg", "f-%#x.png"}) {
        SCOPED_TRACE(name);
        const std::string folder = FreshFolder(".d");
        const std::string scene = folder + "/s.txt";
        WriteFile(scene, Example());
        const std::string out = folder + "/" + name;
        const ProgramRun run = RunOutput(out, {"--turn", "5,0", "--repeat", "3"}, scene);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("oskelt: --output \"") + out + "\": ", 0), 0u)
            << run.err;
        std::size_t files = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            files += e.path() != scene ? 1 : 0;
        }
        EXPECT_EQ(files, 0u) << "nothing written";
    }
}

// The SVG names its picture after the scene; whatever the name, the file is
// well-formed XML and its title shows the name as every message does.
TEST(HostileOutputName, TheSvgTitleOfAnyNameIsWellFormedXml) {
    const struct {
        const char* scene;
        const char* title;
    } cases[] = {
        {"Tom & Jerry.txt", "Tom & Jerry.txt"},
        {"a<b>c.txt", "a<b>c.txt"},
        {"x]]>y\"'.txt", "x]]>y\"'.txt"},
        {"&amp;.txt", "&amp;.txt"},
        {"ctl\x01\x1f\x7f.txt", "ctl\\x01\\x1f\x7f.txt"},
        {"sc\xe8ne & <1>.txt", "sc\\xe8ne & <1>.txt"},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
    };
    const std::string folder = FreshFolder(".d");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string scene = folder + "/" + c.scene;
        WriteFile(scene, kSmallScene);
        const std::string out = folder + "/out.svg";
        const ProgramRun run = RunOutput(out, {}, scene);
        ASSERT_EQ(run.status, 0) << run.err;
        QXmlStreamReader xml(QByteArray::fromStdString(ReadFile(out)));
        QString title;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("title")) {
                title = xml.readElementText();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n"
                                     << ReadFile(out).substr(0, 400);
        EXPECT_EQ(title.toStdString(), c.title);
        fs::remove(scene);
    }
}

// A display that is named but not there (a stale DISPLAY or WAYLAND_DISPLAY)
// is said in one line, as a missing one is, instead of Qt's abort.
TEST(HostileDisplay, ADisplayThatIsSetButNotThereIsSaidInOneLine) {
    if (fs::exists("/tmp/.X11-unix/X59")) {
        GTEST_SKIP() << "a server listens on :59";
    }
    const std::string runtime = FreshFolder(".run");
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string wayland = "WAYLAND_DISPLAY=gone-0 XDG_RUNTIME_DIR=" + runtime;
    const std::string x11 = "XDG_SESSION_TYPE=x11 ";
    for (const std::string& environment : {
             x11 + "QT_QPA_PLATFORM=xcb DISPLAY=:59",
             x11 + "QT_QPA_PLATFORM= DISPLAY=:59",
             x11 + "QT_QPA_PLATFORM=xcb DISPLAY=:59.0 " + wayland,
             x11 + "QT_QPA_PLATFORM= DISPLAY= " + wayland,
             x11 + "QT_QPA_PLATFORM=wayland " + wayland,
             x11 + "QT_QPA_PLATFORM=wayland;xcb DISPLAY=:59 " + wayland,
             "XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM= DISPLAY=unix:59 " + wayland,
         }) {
        SCOPED_TRACE(environment);
        RunLimits limits;
        limits.wallClock = kWallClock;
        const ProgramRun run =
            RunProgram({OSKELT_EXAMPLES_DIR "/three-spheres.txt"}, environment, limits);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err.rfind("oskelt: there is no display to show the window on (", 0), 0u)
            << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

} // namespace
