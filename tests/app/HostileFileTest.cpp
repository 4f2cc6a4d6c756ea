// Scene files of any content, size or kind, run through the built program's
// --info and --output as a user would. Each run must end by itself with the
// right status and message, within the harness's wall-clock and memory
// limits. The large inputs are made by the test and removed after it.

#include "tests/app/HostileFileCase.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

using hostile::Hostile;
using hostile::HostileFile;
using hostile::Records;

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
