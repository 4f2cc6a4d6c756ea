#pragma once

// Files of the running test in its output folder, and the bytes of any file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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
