#pragma once

// A hostile scene file as a case: how the test makes it, what --info and
// --output must end with, and the fixture that runs both within the limits.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OSKELT_HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSKELT_HOSTILE_ASAN 1
#endif
#endif

namespace hostile {

namespace fs = std::filesystem;

// Generous for a file that must be read through, tight enough that a loader
// that kept the file, or a picture of the absurd size the file names, is
// caught. A sanitized program keeps freed memory in quarantine for a while.
// The wall clock only catches a program that never ends: a sanitized Debug
// program reads a 100 MB file in about 7 s of one core, and several such runs
// at once on two cores take many times that.
#ifdef OSKELT_HOSTILE_ASAN
inline constexpr long kPeakKiB = 512 * 1024;
inline constexpr std::uint64_t kAddressSpace = 0;
inline constexpr auto kWallClock = std::chrono::seconds(180);
#else
inline constexpr long kPeakKiB = 384 * 1024;
inline constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 30;
inline constexpr auto kWallClock = std::chrono::seconds(20);
#endif

inline constexpr char kCorrupt[] = "oskelt: File is corrupt or has invalid format: ";
inline const std::string kSphere = "1 1 1 1 1 8 5 2\n";

inline std::string Records(const std::string& picture, const std::string& q0,
                           const std::string& q1 = kSphere, const std::string& q2 = kSphere) {
    return picture + "\n0.01 0.5\n" + q0 + q1 + q2;
}

inline std::string Example() {
    return ReadFile(OSKELT_EXAMPLES_DIR "/three-spheres.txt");
}

// head, then count bytes of text repeated, then tail.
inline void WriteRepeated(const std::string& path, const std::string& text, std::size_t count,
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

inline Outcome Refused(const std::string& reason) {
    return {1, kCorrupt + reason + "\n", false, "", 0, 0};
}

inline Outcome CannotOpen(const std::string& reason) {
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

inline void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

inline std::string Replaced(std::string text, const std::string& key, const std::string& path) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), path);
        at += path.size();
    }
    return text;
}

// The width and height of a PNG file, from its header; (0, 0) when it is none.
inline std::pair<int, int> PngSize(const std::string& path) {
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

} // namespace hostile
