// The undo history of a scene's edits.

#include "scene/SceneHistory.h"

#include <gtest/gtest.h>

namespace {

// Leaves all other numbers value-initialised, so two results are equal exactly when their r is;
// the check that a commit of the same numbers is no step rests on that.
SceneNumbers With(double r) {
    SceneNumbers numbers{};
    numbers[SceneField::kR] = r;
    return numbers;
}

TEST(SceneHistory, StepsBackAndForthAndACommitDropsWhatWasUndone) {
    SceneHistory history;
    history.Reset(With(1));
    EXPECT_FALSE(history.CanUndo());
    history.Commit(With(1));
    EXPECT_FALSE(history.CanUndo()) << "the same numbers are no step";
    history.Commit(With(2));
    history.Commit(With(3));
    EXPECT_EQ(history.Undo()[SceneField::kR], 2);
    EXPECT_EQ(history.Undo()[SceneField::kR], 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo()[SceneField::kR], 1);
    EXPECT_EQ(history.Redo()[SceneField::kR], 2);
    // The current numbers are 2 here and 3 could still be redone. The commit puts 5 in the place
    // of 3, so Undo gives 2 again and Redo gives 5.
    history.Commit(With(5));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo()[SceneField::kR], 2);
    EXPECT_EQ(history.Redo()[SceneField::kR], 5);
    history.Reset(With(7));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(SceneHistory, KeepsTheNewestSteps) {
    SceneHistory history;
    history.Reset(With(0));
    // The reset and these commits make kMaxSteps + 11 states, from 0 to kMaxSteps + 10. Undoing
    // kMaxSteps steps from the last ends at 10, so the states 0 to 9 were dropped.
    for (std::size_t i = 1; i <= SceneHistory::kMaxSteps + 10; ++i) {
        history.Commit(With(static_cast<double>(i)));
    }
    std::size_t undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, SceneHistory::kMaxSteps);
    EXPECT_EQ(history.GetCurrent()[SceneField::kR], 10);
}

} // namespace
