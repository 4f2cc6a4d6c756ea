#pragma once

// Files of the running test in its output folder, and the bytes of any file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A path in the test's output folder, unique to the running test.
inline std::string TestFilePath(std::string_view suffix) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::string(OSKELT_TEST_OUTPUT_DIR) + "/" + name + std::string(suffix);
}

// Writes bytes to path, in place of what the file held.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes bytes to a file of the test's output folder and returns its path.
inline std::string WriteTestFile(std::string_view bytes, std::string_view suffix = ".txt") {
    const std::string path = TestFilePath(suffix);
    WriteFile(path, bytes);
    return path;
}

// The bytes of a file; none when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers of the system's character devices a test's own node stands for.
struct DeviceNumbers {
    unsigned major;
    unsigned minor;
};
inline constexpr DeviceNumbers kNullDevice{1, 3};
inline constexpr DeviceNumbers kZeroDevice{1, 5};
inline constexpr DeviceNumbers kFullDevice{1, 7};

// A character device node of the test's own at path, in place of whatever
// was there, with the numbers of a system device. The code under test may
// open, write or replace it and no real device or file is touched; tests run
// as root, where a fault writing the real one would break the machine.
inline void MakeDeviceNode(const std::string& path, DeviceNumbers device = kNullDevice) {
    ::unlink(path.c_str());
    ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(device.major, device.minor)), 0)
        << path << ": " << std::strerror(errno);
}

// Whether path itself (not what it links to) is still such a node.
inline bool IsDeviceNode(const std::string& path, DeviceNumbers device = kNullDevice) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
           st.st_rdev == makedev(device.major, device.minor);
}
