// The window's view and the view without a window (the one --output draws
// with) move the camera alike for the same mouse and wheel: a turn, the two
// pans and the wheel, at a ratio of 1 and at others, where a pixel of the
// mouse is ratio pixels of the viewport.

#include "tests/view/ViewTestSupport.h"
#include "view/Camera.h"
#include "view/OffscreenView.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

enum class Move { turn, panMiddle, panShiftLeft, wheel, orthographic };

struct Step {
    Move move;
    CPoint from;
    CPoint to;
};

// The step through the window view's handlers.
void ByHandlers(COskeltView& view, const Step& s) {
    switch (s.move) {
    case Move::turn:
        Drag(view, s.from, s.to);
        break;
    case Move::panMiddle:
        view.OnMButtonDown(MK_MBUTTON, s.from);
        view.OnMouseMove(MK_MBUTTON, s.to);
        view.OnMButtonUp(0, s.to);
        break;
    case Move::panShiftLeft:
        view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, s.from);
        view.OnMouseMove(MK_LBUTTON, s.to);
        view.OnLButtonUp(0, s.to);
        break;
    case Move::wheel:
        view.OnMouseWheel(0, static_cast<short>(s.to.x * WHEEL_DELTA), CPoint());
        break;
    case Move::orthographic:
        view.OnCmdMsg(COskeltView::ID_VIEW_ORTHOGRAPHIC);
        break;
    }
}

// The step as --output's --turn, --pan, --wheel and --ortho give it.
void ByCommands(OffscreenView& view, const Step& s) {
    switch (s.move) {
    case Move::turn:
        view.Drag(s.from, s.to, MK_LBUTTON);
        break;
    case Move::panMiddle:
    case Move::panShiftLeft:
        view.Drag(s.from, s.to, MK_MBUTTON);
        break;
    case Move::wheel:
        view.Wheel(static_cast<short>(s.to.x * WHEEL_DELTA));
        break;
    case Move::orthographic:
        view.ToggleOrthographic();
        break;
    }
}

struct MovesCase {
    const char* name;
    double ratio;
    std::vector<Step> steps;
};

void PrintTo(const MovesCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraMoves : public testing::TestWithParam<MovesCase> {};

TEST_P(CameraMoves, AreTheWindowViewsAndTheViewWithoutAWindowsAlike) {
    const MovesCase& c = GetParam();
    SizedDoc doc({4, 3, 2});
    // Steps of their own, so that a turn in the wheel's or a move in the
    // turn's would show.
    doc.SetR(0.0123);
    doc.SetD(0.37);
    ViewFixture f;
    f.view.SetScale(c.ratio);
    f.Start(doc);
    OffscreenView offscreen(doc, c.ratio, false, HiddenLineMode::showAll);
    offscreen.Start();
    const Camera& window = f.view.GetCamera();
    const Camera& output = offscreen.GetCamera();
    ASSERT_EQ(output.GetViewport(), window.GetViewport());
    for (const Step& s : c.steps) {
        ByHandlers(f.view, s);
        ByCommands(offscreen, s);
    }
    EXPECT_EQ(output.GetRotation(), window.GetRotation());
    EXPECT_EQ(output.GetPanX(), window.GetPanX());
    EXPECT_EQ(output.GetPanY(), window.GetPanY());
    EXPECT_EQ(output.GetDistance(), window.GetDistance());
    EXPECT_EQ(output.GetSceneMatrix(), window.GetSceneMatrix());
    // The steps moved the camera at all.
    OffscreenView unmoved(doc, c.ratio, false, HiddenLineMode::showAll);
    unmoved.Start();
    EXPECT_NE(output.GetSceneMatrix(), unmoved.GetCamera().GetSceneMatrix());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CameraMoves,
    testing::Values(
        MovesCase{"Turn", 1, {{Move::turn, {100, 100}, {130, 88}}}},
        MovesCase{"TurnAtTwo", 2, {{Move::turn, {10, 20}, {-25, 60}}}},
        MovesCase{"PanMiddle", 1, {{Move::panMiddle, {300, 200}, {340, 175}}}},
        MovesCase{"PanMiddleAtTwo", 2, {{Move::panMiddle, {0, 0}, {40, -25}}}},
        MovesCase{"PanShiftLeftAtOneAndAHalf", 1.5, {{Move::panShiftLeft, {100, 100}, {70, 112}}}},
        MovesCase{"Wheel", 1, {{Move::wheel, {}, {3, 0}}, {Move::wheel, {}, {-1, 0}}}},
        MovesCase{
            "WheelAtTwoOrthographic", 2, {{Move::orthographic, {}, {}}, {Move::wheel, {}, {2, 0}}}},
        MovesCase{"InOrderAtTwo",
                  2,
                  {{Move::turn, {0, 0}, {20, 5}},
                   {Move::wheel, {}, {1, 0}},
                   {Move::panMiddle, {5, 5}, {-12, 30}},
                   {Move::turn, {7, 7}, {7, -3}}}}),
    [](const testing::TestParamInfo<MovesCase>& info) { return std::string(info.param.name); });

} // namespace
