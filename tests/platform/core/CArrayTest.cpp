/*
 * Checks that CArray copies elements in, destroys them on RemoveAll and throws on an index outside
 * its range.
 */
#include "platform/core/CArray.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the live instances, to see that RemoveAll destroys them.
struct Counted {
    static inline int live = 0;
    int value = 0;
    Counted(int v = 0) : value(v) { ++live; }
    // Copies are counted too, since the destructor counts each instance down; assignment makes no
    // new instance and leaves the count alone.
    Counted(const Counted& other) : value(other.value) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
};

TEST(CArray, AddCopiesAndReturnsTheIndex) {
    CArray<Counted, const Counted&> a;
    EXPECT_TRUE(a.IsEmpty());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Add(Counted(i * 10)), i);
    }
    EXPECT_EQ(a.GetSize(), 100);
    EXPECT_EQ(a.GetCount(), 100);
    EXPECT_EQ(a[0].value, 0);
    EXPECT_EQ(a.GetAt(99).value, 990);
    a.ElementAt(5).value = -1;
    EXPECT_EQ(a[5].value, -1);
    // An element added from the array itself survives the growth.
    a.Add(a[5]);
    EXPECT_EQ(a[100].value, -1);
    // 100 elements and the one added from the array make 101: the temporaries are gone and spare
    // room holds no live instance.
    EXPECT_EQ(Counted::live, 101);

    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(a.Add(Counted(7)), 0);
}

TEST(CArray, EveryAccessIsRangeTested) {
    CArray<int, int> a;
    // The const reference picks the const overloads, which need a range test of their own.
    const CArray<int, int>& c = a;
    ExpectThrown<CInvalidArgException>([&] { a[0]; });
    a.Add(1);
    a.Add(2);
    // With two elements 0 and 1 are valid, so -1 and 2 lie just outside and the INT limits catch
    // overflowing arithmetic.
    for (int bad : {-1, 2, INT_MIN, INT_MAX}) {
        ExpectThrown<CInvalidArgException>([&] { a[bad]; });
        ExpectThrown<CInvalidArgException>([&] { c[bad]; });
        ExpectThrown<CInvalidArgException>([&] { a.ElementAt(bad); });
        ExpectThrown<CInvalidArgException>([&] { c.GetAt(bad); });
    }
    EXPECT_EQ(c[1], 2);
}

} // namespace
