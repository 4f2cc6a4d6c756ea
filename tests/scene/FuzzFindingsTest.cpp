// Inputs on which the fuzz targets (fuzz/) broke the loader's promise of the
// complete scene or the empty one, each with the behaviour it has.

#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Finding {
    const char* name;
    std::string bytes;
    const char* reason;
};

void PrintTo(const Finding& f, std::ostream* os) {
    *os << f.name;
}

class FuzzFinding : public testing::TestWithParam<Finding> {};

TEST_P(FuzzFinding, LeavesTheEmptySceneWithAReason) {
    RecordingHost host;
    COskeltDoc doc;
    LoadScene(doc, GetParam().bytes);
    EXPECT_EQ(doc.GetWireframeCount(), 0);
    EXPECT_EQ(doc.GetPictureSize(), CSize(800, 600));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].detail, CString::FromUtf8(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FuzzFinding,
    testing::Values(
        // A superquadric without points passed the bounds whatever its scale;
        // the infinite one left infinities and NaNs in its transform. No
        // number beyond the range of a double is read at all.
        Finding{"InfiniteScaleWithoutPoints",
                "640 480\n0.01 0.5\n1 1 1e999 1 1 0 0 0\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n",
                "line 3: 1e999 is beyond the range of a double"},
        Finding{"InfiniteScaleOfTheLastWithoutPoints",
                "1 1\n0 0\n1 1 1 1 1 8 5 2\n1 1 1 1 1 0 0 0\n0 0 -1 1 1e400 0 0 7\n",
                "line 5: 1e400 is beyond the range of a double"}),
    [](const testing::TestParamInfo<Finding>& info) { return std::string(info.param.name); });

// Finite scale factors that are large keep the transforms finite, points or
// not: only a factor beyond the range of a double is refused.
TEST(FuzzFinding, AHugeFiniteScaleWithoutPointsLoads) {
    RecordingHost host;
    COskeltDoc doc;
    LoadScene(doc, "640 480\n0.01 0.5\n1 1 1e308 -1e308 1 0 0 0\n1 1 1 1 1 8 5 2\n"
                   "1 1 1 1 1 8 5 2\n");
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(doc.GetWireframeCount(), 7);
    const Matrix4& m = doc.GetWireframe(0)->GetTransform();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_TRUE(std::isfinite(m[r][c])) << r << ", " << c;
        }
    }
}

} // namespace
