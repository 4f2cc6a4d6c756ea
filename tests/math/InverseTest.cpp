#include "math/Inverse.h"
#include "math/Perspective.h"
#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A turned, scaled and placed matrix and a perspective one times their
// inverses give the identity; a matrix that flattens a direction, or holds a
// number that is not finite, has none and leaves the output alone.
TEST(Invert, GivesTheInverseOrSaysThereIsNone) {
    const Matrix4 cases[] = {
        Translation(Vector3(1, -2, 3)) * Rotation(Vector3(0.6, 0, 0.8), 0.7) *
            Scaling(Vector3(0.3, 2, 5)),
        Perspective(1.0, 1.33, 0.5, 100) * Translation(Vector3(0, 0, -7)),
    };
    for (const Matrix4& m : cases) {
        double inverse[4][4];
        ASSERT_TRUE(Invert(m, inverse));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += m[r][k] * inverse[k][c];
                }
                EXPECT_NEAR(sum, r == c ? 1 : 0, 1e-12) << r << ", " << c;
            }
        }
    }
    Matrix4 notFinite = Translation(Vector3(0, 0, 0));
    notFinite[1][1] = INFINITY;
    for (const Matrix4& m : {Matrix4(Scaling(Vector3(1, 0, 1))), notFinite}) {
        double inverse[4][4] = {{7}};
        EXPECT_FALSE(Invert(m, inverse));
        EXPECT_EQ(inverse[0][0], 7);
    }
}

} // namespace
