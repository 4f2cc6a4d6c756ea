// The view without a window handing its pictures over to be written on
// another thread while it draws the next.

#include "view/OffscreenView.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The picture of a view of its own, turned by degrees about y.
PixelBuffer DrawnAfresh(COskeltDoc& doc, double degrees) {
    OffscreenView view(doc, 1, false, HiddenLineMode::showAll);
    view.Start();
    view.Rotate(1, degrees);
    view.UpdatePicture();
    return view.GetPicture().GetImage().Copy();
}

// A picture handed over keeps its pixels while the view draws the next ones,
// however long it is held, and each is the picture of its camera.
TEST(OffscreenView, DrawsNeverIntoAPictureStillHeld) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    OffscreenView view(f.doc, 1, false, HiddenLineMode::showAll);
    view.Start();
    std::vector<PixelBuffer> held;
    std::vector<PixelBuffer> drawn;
    for (int k = 0; k < 4; ++k) {
        PixelBuffer picture;
        ASSERT_TRUE(view.HandOverPicture(picture));
        held.push_back(picture);
        drawn.push_back(picture.Copy());
        view.Rotate(1, 30);
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(held[k] == drawn[k]) << k;
        EXPECT_TRUE(held[k] == DrawnAfresh(f.doc, 30.0 * k)) << k;
    }
    EXPECT_FALSE(drawn[0] == drawn[1]);
}

// Let go of before the next hand-over, as a writer of frames does, two
// pictures take turns and no more are made.
TEST(OffscreenView, TakesTurnsWithTwoPicturesWhenEachIsLetGo) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    OffscreenView view(f.doc, 2, false, HiddenLineMode::showAll);
    view.Start();
    std::set<const unsigned char*> places;
    PixelBuffer writing;
    for (int k = 0; k < 6; ++k) {
        view.Rotate(1, 10);
        view.UpdatePicture();
        writing = PixelBuffer();
        ASSERT_TRUE(view.HandOverPicture(writing));
        EXPECT_EQ(writing.Width(), 1280);
        EXPECT_EQ(writing.DotsPerMetreX(), 7560);
        places.insert(writing.Bits());
    }
    EXPECT_EQ(places.size(), 2u);
}

} // namespace
