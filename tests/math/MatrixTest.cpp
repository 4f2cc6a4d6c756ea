/*
 * Checks the start values, index tests, arithmetic and finiteness test of fixed-size matrices.
 * Comparisons are exact, without a tolerance: the inputs are either simple numbers with exact
 * results or large ones picked so that rounding reveals the order of a sum.
 */
#include "math/IdentityMatrix.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

template <typename F>
void ExpectInvalidArg(F f) {
    ExpectThrown<CInvalidArgException>(f);
}

Matrix<2, 2> Make(double a, double b, double c, double d) {
    Matrix<2, 2> m;
    m[0][0] = a;
    m[0][1] = b;
    m[1][0] = c;
    m[1][1] = d;
    return m;
}

TEST(Matrix, DefaultIsZeroAndIdentityIsNeutral) {
    const Matrix4 m;
    const Matrix3 m3;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m[r][c], 0.0);
            // The extra parentheses keep the comma in Matrix<4, 4> from splitting the macro's
            // arguments.
            EXPECT_EQ((Matrix<4, 4>()[r][c]), 0.0);
        }
    }
    EXPECT_EQ(m3, Matrix3(Matrix<3, 3>()));
    const Vector4 v(Vector3(1.5, -2, 3), 7);
    EXPECT_EQ(Vector4(IdentityMatrix<4>() * v), v);
}

TEST(Matrix, BothIndicesAreTested) {
    Matrix4 m;
    // Valid indices run from 0 to 3, so -1 and 4 lie just outside. The last refusal uses the valid
    // row 2, so there only the column can be what throws.
    ExpectInvalidArg([&] { m[RunTimeIndex(-1)][0] = 1; });
    ExpectInvalidArg([&] { m[RunTimeIndex(4)][0] = 1; });
    ExpectInvalidArg([&] { m[2][RunTimeIndex(4)] = 1; });
    m[3][3] = 2;
    EXPECT_EQ(m[3][3], 2);
}

TEST(Matrix, ProductUsesRowsOfReceiverAndColumnsOfArgument) {
    const auto a = Make(1, 2, 3, 4);
    // b swaps columns when it stands on the right and rows when it stands on the left. The first
    // row of a * b is 1*0 + 2*1 = 2 and 1*1 + 2*0 = 1, so exchanged operands cannot go unnoticed.
    const auto b = Make(0, 1, 1, 0);
    EXPECT_EQ(a * b, Make(2, 1, 4, 3));
    EXPECT_EQ(b * a, Make(3, 4, 1, 2));
}

// 1e16 + 1 rounds back to 1e16 while 1e16 - 1e16 + 1 is 1, so a row's sum
// tells the order its terms were added in: of all orders of adding four terms
// (backwards, pairwise, ...) only increasing index order gives these sums
// (apart from swapping the first two, which commute).
TEST(Matrix, ProductsSumTheInnerIndexInIncreasingOrder) {
    // In the first row 1e16 + 1 stays 1e16, taking 1e16 away leaves 0, and the last 1 gives 1,
    // although the exact sum is 2. In the third row the leading 1 is lost the same way, which
    // leaves 0.
    const struct {
        double terms[4];
        double sum;
    } rows[] = {
        {{1e16, 1, -1e16, 1}, 1},
        {{1e16, -1e16, 0, 1}, 1},
        {{1, 1e16, -1e16, 0}, 0},
        {{-1e16, 1e16, 1, 0}, 1},
    };
    Matrix4 a;
    // Multiplying by ones leaves each term as it is, so only the additions can round and every
    // column of the product must show the same sum.
    Matrix4 ones;
    const Vector4 oneVector(Vector3(1, 1, 1), 1);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = rows[i].terms[j];
            ones[i][j] = 1;
        }
    }
    const Matrix4 product = a * ones;
    const Vector4 image = a * oneVector;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(product[i][k], rows[i].sum) << i << "," << k;
        }
        EXPECT_EQ(image[i], rows[i].sum) << i;
    }

    // The generic product of other sizes: backwards this sum is 0.
    Matrix<1, 3> row;
    row[0][0] = 1e16;
    row[0][1] = -1e16;
    row[0][2] = 1;
    Matrix<3, 1> column;
    for (int j = 0; j < 3; ++j) {
        column[j][0] = 1;
    }
    EXPECT_EQ((row * column)[0][0], 1.0);
    EXPECT_EQ((row * Vector3(1, 1, 1))[0], 1.0);
}

TEST(Matrix, AddSubtractScaleTranspose) {
    const auto a = Make(1, 2, 3, 4);
    EXPECT_EQ(a + a, a * 2);
    EXPECT_EQ(a - Make(1, 1, 1, 1), Make(0, 1, 2, 3));
    EXPECT_EQ(a.transpose(), Make(1, 3, 2, 4));
}

TEST(Matrix, OuterProductOfTransposedRow) {
    Matrix<1, 3> u;
    u[0][0] = 1;
    u[0][1] = 2;
    u[0][2] = 3;
    const Matrix<3, 1> t = u.transpose();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i][0], i + 1);
    }
    // A column times a row gives every pairing of their elements; for example outer[1][2] is 2 * 3
    // = 6.
    const Matrix<3, 3> outer = t * u;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(outer[i][k], (i + 1) * (k + 1));
        }
    }
}

} // namespace

TEST(Matrix, IsFiniteOnlyWithoutInfinitiesAndNaNs) {
    Matrix4 m = IdentityMatrix<4>();
    EXPECT_TRUE(m.isFinite());
    // An element off the diagonal, so a test of the diagonal alone would miss it.
    m[3][2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(m.isFinite());
    // Puts the element back, so that only the infinity can cause the next refusal.
    m[3][2] = 0;
    m[0][0] = -std::numeric_limits<double>::infinity();
    EXPECT_FALSE(m.isFinite());
}
