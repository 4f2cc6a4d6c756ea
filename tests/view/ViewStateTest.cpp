// The view's states and the changes between them, without a view.

#include "view/ViewState.h"

#include <gtest/gtest.h>

namespace {

using Document = ViewState::Document;
using Drag = ViewState::Drag;
using Picture = ViewState::Picture;

TEST(ViewState, ADocumentThatChangesBeforeTheInitialUpdateIsStillNotShown) {
    ViewState state;
    state.DocumentChanging();
    EXPECT_EQ(state.GetDocument(), Document::changingWaiting);
    EXPECT_TRUE(state.IsChanging());
    EXPECT_FALSE(state.WasInitialized());
    state.DocumentChanged();
    EXPECT_EQ(state.GetDocument(), Document::waiting);
    EXPECT_FALSE(state.IsShown());

    // An initial update within a change is shown once the change is over.
    state.DocumentChanging();
    // The document goes from changingWaiting to changing here, not to shown, so WasInitialized
    // turns true while IsShown stays false.
    state.InitialUpdate();
    EXPECT_EQ(state.GetDocument(), Document::changing);
    EXPECT_TRUE(state.WasInitialized());
    EXPECT_FALSE(state.IsShown());
    state.DocumentChanged();
    EXPECT_EQ(state.GetDocument(), Document::shown);
}

TEST(ViewState, OnlyAFinishedRebuildOfTheNewestCameraInFullIsTheCamerasPicture) {
    struct Case {
        const char* what;
        int camerasBehind;
        int step;
        Picture expected;
    } cases[] = {
        {"the newest, in full", 0, 1, Picture::current},
        {"an earlier camera's", 1, 1, Picture::earlier},
        {"a coarser one", 0, 4, Picture::earlier},
    };
    for (const Case& c : cases) {
        ViewState state;
        // The number is taken before the camera moves on, as a rebuild carries the state it was
        // asked for with. With camerasBehind 1, Finished is given a number one change old.
        const std::uint64_t drawn = state.GetCamera();
        for (int i = 0; i < c.camerasBehind; ++i) {
            state.CameraChanged();
        }
        // One mismatch, in camera or in step, is enough for earlier, yet the picture still counts
        // as drawn.
        state.Finished(drawn, c.step);
        EXPECT_EQ(state.GetPicture(), c.expected) << c.what;
        EXPECT_TRUE(state.IsDrawn()) << c.what;
    }
}

TEST(ViewState, ACameraChangeLeavesTheDrawnPictureShownAndABlankOneBlank) {
    ViewState state;
    state.CameraChanged();
    // With nothing drawn there is no picture that could become an earlier one.
    EXPECT_EQ(state.GetPicture(), Picture::blank);
    state.Rebuilt();
    state.CameraChanged();
    EXPECT_EQ(state.GetPicture(), Picture::earlier);
    state.PictureMade();
    EXPECT_EQ(state.GetPicture(), Picture::blank);
}

TEST(ViewState, ARebuildIsWantedOncePerCameraUntilStoppedOrFailed) {
    ViewState state;
    EXPECT_TRUE(state.WantsRebuild());
    state.Requested(false);
    EXPECT_FALSE(state.WantsRebuild()) << "asked for already";
    state.CameraChanged();
    EXPECT_TRUE(state.WantsRebuild());
    state.Requested(false);
    // A failure ends the request without a camera change, so the same camera is wanted again.
    state.Failed();
    EXPECT_TRUE(state.WantsRebuild()) << "the next paint tries again";
    state.Requested(false);
    state.Stopped();
    EXPECT_FALSE(state.IsRequested());
    // Nothing is requested and the picture is blank at this point, so only the changing document
    // holds the rebuild back.
    state.DocumentChanging();
    EXPECT_FALSE(state.WantsRebuild()) << "the document is let go of";
    state.DocumentChanged();
    state.Rebuilt();
    EXPECT_FALSE(state.WantsRebuild()) << "the picture is the camera's";
}

TEST(ViewState, TheEndOfADragThatDrewCoarserPicturesAsksForTheExactOneOnce) {
    ViewState state;
    state.DragStarted(Drag::turn);
    state.Requested(true);
    // An end that does not match the running drag must change nothing: the drag and its mark for
    // coarser pictures are both needed by the matching end below.
    EXPECT_FALSE(state.DragEnded(Drag::panMiddle)) << "another drag's end";
    EXPECT_TRUE(state.IsTurning());
    EXPECT_TRUE(state.DragEnded(Drag::turn));
    EXPECT_FALSE(state.HasDrag());
    // With no drag running, none matches, so the false comes from the mark, which the end before
    // has cleared.
    EXPECT_FALSE(state.DragEnded(Drag::none)) << "asked for once";

    state.DragStarted(Drag::panLeft);
    state.Requested(false);
    EXPECT_FALSE(state.DragEnded(Drag::panLeft)) << "no coarser picture was drawn";
}

TEST(ViewState, ACancelledDragKeepsItsCoarserPicturesForTheNextEnd) {
    ViewState state;
    state.DragStarted(Drag::panMiddle);
    state.Requested(true);
    state.DragCancelled();
    EXPECT_FALSE(state.HasDrag());
    // Cancelling has set the drag to none, so this is the matching end, and it finds the mark that
    // Requested(true) left.
    EXPECT_TRUE(state.DragEnded(Drag::none));
}

} // namespace
