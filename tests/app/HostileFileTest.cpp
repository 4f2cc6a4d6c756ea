// Scene files of any content, size or kind, run through the built program's
// --info and --output as a user would. Each run must end by itself with the
// right status and message, within the harness's wall-clock and memory
// limits. The large inputs are made by the test and removed after it.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define OSKELT_HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSKELT_HOSTILE_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

// Generous for a file that must be read through, tight enough that a loader
// that kept the file, or a picture of the absurd size the file names, is
// caught. A sanitized program keeps freed memory in quarantine for a while.
// The wall clock only catches a program that never ends: a sanitized Debug
// program reads a 100 MB file in about 7 s of one core, and several such runs
// at once on two cores take many times that.
#ifdef OSKELT_HOSTILE_ASAN
constexpr long kPeakKiB = 512 * 1024;
constexpr std::uint64_t kAddressSpace = 0;
constexpr auto kWallClock = std::chrono::seconds(180);
#else
constexpr long kPeakKiB = 384 * 1024;
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 30;
constexpr auto kWallClock = std::chrono::seconds(20);
#endif

const char kCorrupt[] = "oskelt: File is corrupt or has invalid format: ";
const std::string kSphere = "1 1 1 1 1 8 5 2\n";

std::string Records(const std::string& picture, const std::string& q0,
                    const std::string& q1 = kSphere, const std::string& q2 = kSphere) {
    return picture + "\n0.01 0.5\n" + q0 + q1 + q2;
}

std::string Example() {
    return ReadFile(OSKELT_EXAMPLES_DIR "/three-spheres.txt");
}

// head, then count bytes of text repeated, then tail.
void WriteRepeated(const std::string& path, const std::string& text, std::size_t count,
                   const std::string& tail = "", const std::string& head = "") {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < (1u << 20)) {
        block += text;
    }
    std::size_t left = count;
    while (left > 0) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
}

// What one mode must end with. An empty err means none; a picture of width 0
// means that --output must leave no file, otherwise one of this size.
struct Outcome {
    int status;
    std::string err;      // exactly, "{path}" standing for the scene's path and
                          // "{made}" for the input the test made
    bool errIsPrefix;     // err need only begin standard error (one line)
    std::string outStart; // standard output begins with this
    int width;
    int height;
};

Outcome Refused(const std::string& reason) {
    return {1, kCorrupt + reason + "\n", false, "", 0, 0};
}

Outcome CannotOpen(const std::string& reason) {
    return {1, "oskelt: Cannot open the file \"{path}\": " + reason + "\n", false, "", 0, 0};
}

struct Hostile {
    const char* name;
    // Makes the input at path (or names another) and returns its path.
    std::string (*make)(const std::string& path);
    Outcome info;
    Outcome output;
    // Run without root's file rights when the suite runs as root.
    bool needsNonRoot = false;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

std::string Replaced(std::string text, const std::string& key, const std::string& path) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), path);
        at += path.size();
    }
    return text;
}

// The width and height of a PNG file, from its header; (0, 0) when it is none.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    const auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    return {be32(16), be32(20)};
}

class HostileFile : public testing::TestWithParam<Hostile> {
protected:
    void TearDown() override {
        std::error_code ignored;
        if (!m_made.empty()) {
            fs::permissions(m_made, fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(m_made, ignored);
        }
    }

    void Check(const std::string& mode, const std::vector<std::string>& args,
               const std::string& scene, const Outcome& expected, const std::string& png) {
        RunLimits limits;
        limits.wallClock = kWallClock;
        limits.addressSpace = kAddressSpace;
        limits.withoutRootFileRights = m_withoutRootFileRights;
        // glibc reserves 64 MiB of address space for each thread's arena, up to
        // eight arenas a core: on a machine of many cores the renderer's threads
        // alone would reach the limit, which is meant for what the scene makes
        // the program allocate.
        const ProgramRun run = RunProgram(args, "MALLOC_ARENA_MAX=2", limits);
        SCOPED_TRACE(mode);
        ASSERT_FALSE(run.timedOut) << "still running after " << kWallClock.count() << " s";
        EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal << "\n" << run.err;
        EXPECT_LE(run.peakKiB, kPeakKiB) << "peak resident memory " << run.peakKiB << " KiB";
        EXPECT_EQ(run.status, expected.status) << run.err;
        const std::string err = Replaced(Replaced(expected.err, "{path}", scene), "{made}", m_made);
        if (expected.errIsPrefix) {
            EXPECT_EQ(run.err.rfind(err, 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        } else {
            EXPECT_EQ(run.err, err);
        }
        EXPECT_EQ(run.out.rfind(expected.outStart, 0), 0u) << run.out.substr(0, 200);
        if (!png.empty()) {
            if (expected.width == 0) {
                EXPECT_FALSE(fs::exists(png));
            } else {
                EXPECT_EQ(PngSize(png), std::make_pair(expected.width, expected.height));
            }
        }
    }

    std::string m_made;
    bool m_withoutRootFileRights = false;
};

TEST_P(HostileFile, EndsWithItsMessageWithinTheLimits) {
    const Hostile& h = GetParam();
    m_withoutRootFileRights = h.needsNonRoot;
    const std::string path = TestFilePath(".scene");
    std::error_code ignored;
    fs::remove_all(path, ignored);
    const std::string scene = h.make(path);
    if (scene.rfind(path, 0) == 0) {
        m_made = path;
    }
    const std::string png = TestFilePath(".png");
    fs::remove(png, ignored);

    Check("--info", {"--info", scene}, scene, h.info, "");
    Check("--output", {"--output", png, scene}, scene, h.output, png);
    fs::remove(png, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    testing::Values(
        // 100 MB of digits without a line end: a number that goes on past
        // the first 65536 characters is refused, and no more is kept. (Kept
        // as text, 100 MB would take more memory than the limit allows.)
        Hostile{"AnEndlessLine",
                [](const std::string& p) {
                    WriteRepeated(p, "0123456789", 100'000'000);
                    return p;
                },
                Refused("line 1: the numbers do not end within the first 65536 characters of "
                        "the line"),
                Refused("line 1: the numbers do not end within the first 65536 characters of "
                        "the line")},
        // A null character ends a line's text.
        Hostile{"OnlyNulBytes",
                [](const std::string& p) {
                    WriteRepeated(p, std::string(1, '\0'), 1 << 20);
                    return p;
                },
                Refused("line 1: expected 2 numbers, found 0"),
                Refused("line 1: expected 2 numbers, found 0")},
        // Comments and remarks of any length are skipped, never stored.
        // Strings are built with append: GCC 12 at -O3 warns, wrongly (-Wrestrict),
        // of a literal added to a temporary string.
        Hostile{"AnEndlessComment",
                [](const std::string& p) {
                    WriteRepeated(p, std::string("//").append(1000, 'x'), 100'000'000);
                    return p;
                },
                Refused("end of file before the picture size"),
                Refused("end of file before the picture size")},
        Hostile{"AHundredMegabyteCommentBeforeTheScene",
                [](const std::string& p) {
                    WriteRepeated(p, std::string("//").append(1000, 'x'), 100'000'000,
                                  std::string("\n").append(Example()));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"AHundredMegabyteRemarkAfterTheNumbers",
                [](const std::string& p) {
                    WriteRepeated(p, std::string("64 48 ").append(1000, 'x'), 100'000'000,
                                  "\n0.01 0.5\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48]", 0, 0},
                {0, "", false, "", 64, 48}},
        Hostile{"AnEndlessRemarkAfterTheLastRecord",
                [](const std::string& p) {
                    WriteRepeated(p, std::string(1000, 'x'), 100'000'000, "",
                                  Records("64 48", kSphere, kSphere, "1 1 1 1 1 8 5 2 "));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48]", 0, 0},
                {0, "", false, "", 64, 48}},
        // The loader holds one line at a time, whatever the file's size.
        Hostile{"SixteenMegabytesOfComments",
                [](const std::string& p) {
                    WriteRepeated(p, std::string("// ").append(60, 'x').append("\n"), 16u << 20);
                    return p;
                },
                Refused("end of file before the picture size"),
                Refused("end of file before the picture size")},
        Hostile{"SixteenMegabytesOfCommentsBeforeTheScene",
                [](const std::string& p) {
                    WriteRepeated(p, std::string("// ").append(60, 'x').append("\n"), 16u << 20,
                                  Example());
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"OnePointMoreThanTheBound",
                [](const std::string& p) {
                    WriteFile(p, Records("64 48", "1 1 1 1 1 0 6000001 1\n"));
                    return p;
                },
                Refused("line 3: the superquadrics up to this line have 6000001 points, more "
                        "than the 6000000 a scene may have"),
                Refused("line 3: the superquadrics up to this line have 6000001 points, more "
                        "than the 6000000 a scene may have")},
        Hostile{"TheSceneTooLargeAtItsRecord",
                [](const std::string& p) {
                    WriteFile(p,
                              Records("64 48", "1 1 1e308 1 1 0 3 2\n", "1 1 -1e308 1 1 0 3 2\n"));
                    return p;
                },
                Refused("line 4: the scene is too large: its bounding box goes beyond the range "
                        "of a double"),
                Refused("line 4: the scene is too large: its bounding box goes beyond the range "
                        "of a double")},
        // Numbers read as the command line and the Parameters dialog read them.
        Hostile{"ATinyNumberIsZero",
                [](const std::string& p) {
                    WriteFile(p, "64 48\n1e-400 0.5\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48], \"r\": 0,", 0, 0},
                {0, "", false, "", 64, 48}},
        Hostile{"ANumberBeyondADouble",
                [](const std::string& p) {
                    WriteFile(p, "64 48\n0.01 1e999\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                Refused("line 2: 1e999 is beyond the range of a double"),
                Refused("line 2: 1e999 is beyond the range of a double")},
        // A name is its bytes, whatever their encoding; a message shows the
        // bytes that are not UTF-8 escaped.
        Hostile{"ANameThatIsNotUtf8",
                [](const std::string& p) {
                    fs::create_directory(p);
                    WriteFile(p + "/sc\xe8ne.txt", Example());
                    return p + "/sc\xe8ne.txt";
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"AMissingNameThatIsNotUtf8",
                [](const std::string& p) {
                    fs::create_directory(p);
                    return p + "/gone\xe8.txt";
                },
                {1,
                 "oskelt: Cannot open the file \"{made}/gone\\xe8.txt\": No such file or "
                 "directory\n",
                 false, "", 0, 0},
                {1,
                 "oskelt: Cannot open the file \"{made}/gone\\xe8.txt\": No such file or "
                 "directory\n",
                 false, "", 0, 0}},
        Hostile{"ACountBeyondInt",
                [](const std::string& p) {
                    WriteFile(p, Records("64 48", kSphere, "1 1 1 1 1 99999999999 5 2\n"));
                    return p;
                },
                Refused("line 4: 99999999999 does not fit in an integer"),
                Refused("line 4: 99999999999 does not fit in an integer")},
        Hostile{"APictureWidthBeyondInt",
                [](const std::string& p) {
                    WriteFile(p, Records("4294967296 48", kSphere));
                    return p;
                },
                Refused("line 1: 4294967296 does not fit in an integer"),
                Refused("line 1: 4294967296 does not fit in an integer")},
        // Each count fits, their product does not.
        Hostile{"PointsOfAMeridianBeyondInt",
                [](const std::string& p) {
                    WriteFile(p, Records("64 48", "1 1 1 1 1 2 1073741824 3\n"));
                    return p;
                },
                Refused("line 3: a meridian would have 3221225471 points, more than fit in an "
                        "integer"),
                Refused("line 3: a meridian would have 3221225471 points, more than fit in an "
                        "integer")},
        // The scene loads; its picture cannot be made, and nothing is allocated for it.
        Hostile{"APictureOfIntMaxSquared",
                [](const std::string& p) {
                    WriteFile(p, Records("2147483647 2147483647", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [2147483647, 2147483647]", 0, 0},
                {1, "oskelt: the picture of 2147483647 \u00d7 2147483647 pixels cannot be made\n",
                 false, "", 0, 0}},
        Hostile{"APictureOfTenGigapixels",
                [](const std::string& p) {
                    WriteFile(p, Records("100000 100000", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [100000, 100000]", 0, 0},
                {1, "oskelt: the picture of 100000 \u00d7 100000 pixels cannot be made\n", false,
                 "", 0, 0}},
        // The largest picture that can be made (64 Mi pixels) is drawn and written.
        Hostile{"APictureAtTheBound",
                [](const std::string& p) {
                    WriteFile(p, Records("8192 8192", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [8192, 8192]", 0, 0},
                {0, "", false, "", 8192, 8192}},
        Hostile{"ADirectory",
                [](const std::string& p) {
                    fs::create_directory(p);
                    return p;
                },
                CannotOpen("it is a directory"), CannotOpen("it is a directory")},
        // Opening a FIFO for reading would wait for a writer forever.
        Hostile{"AFifoWithoutAWriter",
                [](const std::string& p) {
                    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                    return p;
                },
                CannotOpen("it is not a regular file"), CannotOpen("it is not a regular file")},
        Hostile{"AnEndlessDevice",
                [](const std::string& p) {
                    MakeDeviceNode(p, kZeroDevice);
                    return p;
                },
                CannotOpen("it is not a regular file"), CannotOpen("it is not a regular file")},
        Hostile{"AFileWithoutReadPermission",
                [](const std::string& p) {
                    WriteFile(p, Example());
                    fs::permissions(p, fs::perms::none);
                    return p;
                },
                CannotOpen("Permission denied"), CannotOpen("Permission denied"), true},
        // A name whose file has gone, as between a file dialog and the read.
        Hostile{"AFileThatVanished",
                [](const std::string& p) {
                    fs::create_symlink(p + ".gone", p);
                    return p;
                },
                CannotOpen("No such file or directory"), CannotOpen("No such file or directory")},
        Hostile{"NoBytes",
                [](const std::string& p) {
                    WriteFile(p, "");
                    return p;
                },
                Refused("the file is empty"), Refused("the file is empty")},
        Hostile{"BinaryGarbage",
                [](const std::string& p) {
                    std::mt19937 random(20240601);
                    std::string bytes(1 << 20, '\0');
                    for (char& b : bytes) {
                        b = static_cast<char>(random() & 0xFF);
                    }
                    WriteFile(p, bytes);
                    return p;
                },
                {1, kCorrupt, true, "", 0, 0},
                {1, kCorrupt, true, "", 0, 0}},
        Hostile{"ANulInARecord",
                [](const std::string& p) {
                    WriteFile(p, Records(std::string("64\0 48", 6), kSphere));
                    return p;
                },
                Refused("line 1: expected 2 numbers, found 1"),
                Refused("line 1: expected 2 numbers, found 1")}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// The scene that costs most to load: the most points a scene may have, each
// through pow with results among the denormals, where it is slowest
// (BM_LoadWorstSceneAtTheBound times the load). The unoptimised sanitizer
// build takes longer than the wall-clock limit to draw it.
#ifndef OSKELT_HOSTILE_ASAN
std::string WorstSceneAtTheBound(const std::string& p) {
    const std::string q = "1e5 1e5 -1e-310 1e-310 -1e-310 1000 1000 1\n";
    WriteFile(p, Records("64 48", q, q, q));
    return p;
}

INSTANTIATE_TEST_SUITE_P(AtTheBound, HostileFile,
                         testing::Values(Hostile{"TheWorstSceneAtTheBound",
                                                 WorstSceneAtTheBound,
                                                 {0, "", false, "{\"pictureSize\": [64, 48]", 0, 0},
                                                 {0, "", false, "", 64, 48}}),
                         [](const testing::TestParamInfo<Hostile>& info) {
                             return std::string(info.param.name);
                         });
#endif

} // namespace
