#include "math/IdentityMatrix.h"
#include "math/Rotation.h"
#include "platform/window/VirtualKeys.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ParametersEditor.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Runs View > Parameters without a window: answers with a result and, for
// IDOK, with the values it was set up with; keeps what it was shown.
class FakeEditor : public ParametersEditor {
public:
    int result = IDCANCEL;
    ViewParameters answer;
    std::vector<ViewParameters> shown;

    int Edit(ViewParameters& values) override {
        shown.push_back(values);
        if (result == IDOK) {
            values = answer;
        }
        return result;
    }
};

// A view shown on the offscreen screen, camera placed for a scene of
// extent (2, 2, 2), r 0.01 and d 1; events are sent to it as Qt delivers them.
class MouseTest : public testing::Test {
protected:
    MouseTest() : doc({2, 2, 2}) {
        EXPECT_TRUE(view.Create(nullptr));
        view.SetDocument(&doc);
        view.OnInitialUpdate();
        view.GetWidget()->resize(300, 200);
        view.GetWidget()->show();
        client = view.GetClientWidget();
    }

    // Paints so that the picture is valid: a later change shows as invalid.
    void Validate() {
        QImage window(800, 600, QImage::Format_RGB32);
        PixelBuffer dcPixels = QtPixels::Over(window);
        CPaintDC dc(dcPixels);
        view.OnDraw(&dc);
        ASSERT_TRUE(view.IsPictureValid());
    }

    void Wheel(int delta) {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &wheel);
    }

    RecordingHost host;
    SizedDoc doc;
    COskeltView view;
    QWidget* client = nullptr;
};

void ExpectNear(const Matrix4& a, const Matrix4& b, double tolerance) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(a[i][j], b[i][j], tolerance) << i << "," << j;
        }
    }
}

TEST_F(MouseTest, ADragStepTurnsAboutTheAxisAcrossTheDrag) {
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(view.IsDragging());
    Validate();
    QTest::mouseMove(client, QPoint(103, 104));
    // v = (-3, 4), length 5: axis (-0.8, -0.6, 0), angle -0.05.
    EXPECT_EQ(view.GetRotation(), Matrix4(Rotation(Vector3(-0.8, -0.6, 0), -0.05)));
    EXPECT_FALSE(view.IsPictureValid());
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(103, 104));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.HasCapture());
}

TEST_F(MouseTest, AMoveWithoutDisplacementChangesNothing) {
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    Validate();
    QTest::mouseMove(client, QPoint(100, 100));
    EXPECT_TRUE(view.IsPictureValid());
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
}

TEST_F(MouseTest, OnlyAPressInsideTheViewStartsADrag) {
    // A press that does not report the left button starts nothing.
    view.OnLButtonDown(0, CPoint(10, 10));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.HasCapture());
    // The button is held (it went down elsewhere) but the view saw no press.
    view.OnMouseMove(MK_LBUTTON, CPoint(10, 10));
    view.OnMouseMove(MK_LBUTTON, CPoint(40, 10));
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
    // A move without the button ends a drag whose release was lost.
    view.OnLButtonDown(MK_LBUTTON, CPoint(10, 10));
    view.OnMouseMove(0, CPoint(40, 10));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.HasCapture());
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
}

TEST_F(MouseTest, RotationsAccumulateInCameraAxes) {
    // The rotation after a fresh camera and one drag through points.
    const auto dragFromOrigin = [&](std::initializer_list<CPoint> points) {
        view.OnInitialize();
        view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
        for (CPoint p : points) {
            view.OnMouseMove(MK_LBUTTON, p);
        }
        return view.GetRotation();
    };
    ExpectNear(dragFromOrigin({{10, 0}, {20, 0}}), dragFromOrigin({{20, 0}}), 1e-15);

    // A step right and then a step down, 50 pixels each (0.5 rad): the near
    // point (0, 0, 1) first moves right, to (s, 0, c), and is then turned
    // about the camera's horizontal axis, its x kept. The other order keeps
    // the y of the first turn instead.
    const double s = std::sin(0.5);
    const double c = std::cos(0.5);
    const Vector<4> nearPoint(Vector3(0, 0, 1), 1);
    const struct {
        CPoint first, second;
        double x, y, z;
    } orders[] = {
        {{50, 0}, {50, 50}, s, -s * c, c * c}, // right, then down
        {{0, 50}, {50, 50}, s * c, -s, c * c}, // down, then right
    };
    for (const auto& order : orders) {
        const Vector<4> p = dragFromOrigin({order.first, order.second}) * nearPoint;
        EXPECT_NEAR(p[0], order.x, 1e-15);
        EXPECT_NEAR(p[1], order.y, 1e-15);
        EXPECT_NEAR(p[2], order.z, 1e-15);
    }

    // Each step's rotation goes on the left of what was there:
    // Rotation(down) * Rotation(right) * previous.
    const Matrix4 previous = dragFromOrigin({{7, -3}});
    view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    view.OnMouseMove(MK_LBUTTON, CPoint(50, 0));
    view.OnMouseMove(MK_LBUTTON, CPoint(50, 50));
    const Matrix4 right = Rotation(Vector3(0, -1, 0), -0.5);
    const Matrix4 down = Rotation(Vector3(-1, 0, 0), -0.5);
    ExpectNear(view.GetRotation(), down * right * previous, 1e-15);
}

TEST_F(MouseTest, ADragRightBringsTheNearSideRight) {
    view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    view.OnMouseMove(MK_LBUTTON, CPoint(10, 0));
    // The point nearest the camera, (0, 0, 1), moves to +x.
    const Vector<4> p = view.GetRotation() * Vector<4>(Vector3(0, 0, 1), 1);
    EXPECT_GT(p[0], 0);
    EXPECT_NEAR(p[1], 0, 1e-15);
}

TEST_F(MouseTest, TheWheelMovesTheCameraDownToItsBound) {
    ASSERT_DOUBLE_EQ(view.GetDistance(), 4.732051);
    const double expected[] = {3.732051, 2.732051, 1.8660255, 1.8660255};
    for (double distance : expected) {
        Validate();
        Wheel(120);
        EXPECT_DOUBLE_EQ(view.GetDistance(), distance);
        EXPECT_FALSE(view.IsPictureValid());
    }
    Wheel(-120);
    EXPECT_DOUBLE_EQ(view.GetDistance(), 2.8660255);
    // Half a notch, as a fine wheel sends it, moves by d / 2.
    Wheel(60);
    EXPECT_DOUBLE_EQ(view.GetDistance(), 2.3660255);
}

TEST_F(MouseTest, TheWheelFollowsD) {
    doc.SetD(-2);
    view.OnMouseWheel(0, 120, CPoint());
    EXPECT_DOUBLE_EQ(view.GetDistance(), 4.732051 + 2);
    COskeltView lonely;
    EXPECT_FALSE(lonely.OnMouseWheel(0, 120, CPoint()));
}

TEST(MouseWithoutDocument, TheHandlersChangeNothing) {
    RecordingHost host;
    COskeltView view;
    FakeEditor editor;
    editor.result = IDOK;
    editor.answer = {0.02, 3, 2, 9};
    view.SetParametersEditor(&editor);
    const double distance = view.GetDistance();
    const double zNear = view.GetZNear();
    view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    view.OnMouseMove(MK_LBUTTON, CPoint(10, 5));
    view.OnLButtonUp(0, CPoint(10, 5));
    EXPECT_EQ(view.GetRotation(), Matrix4());
    EXPECT_FALSE(view.OnMouseWheel(0, 120, CPoint()));
    EXPECT_EQ(view.GetDistance(), distance);
    view.OnParameters();
    EXPECT_TRUE(editor.shown.empty());
    EXPECT_EQ(view.GetZNear(), zNear);
}

TEST_F(MouseTest, ParametersConfirmedAreTakenAndRepainted) {
    FakeEditor editor;
    editor.result = IDOK;
    editor.answer = {0.02, 3, 2, 9};
    view.SetParametersEditor(&editor);
    const double distance = view.GetDistance();
    view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    view.OnMouseMove(MK_LBUTTON, CPoint(5, 0));
    view.OnLButtonUp(0, CPoint(5, 0));
    const Matrix4 rotation = view.GetRotation();
    Validate();

    EXPECT_TRUE(view.OnCmdMsg(COskeltView::ID_VIEW_PARAMETERS));
    ASSERT_EQ(editor.shown.size(), 1u);
    EXPECT_EQ(editor.shown[0].r, 0.01);
    EXPECT_EQ(editor.shown[0].d, 1.0);
    EXPECT_EQ(editor.shown[0].zNear, 3.732051);
    EXPECT_EQ(editor.shown[0].zFar, 6.732051);
    EXPECT_EQ(doc.GetR(), 0.02);
    EXPECT_EQ(doc.GetD(), 3.0);
    EXPECT_EQ(view.GetZNear(), 2.0);
    EXPECT_EQ(view.GetZFar(), 9.0);
    EXPECT_DOUBLE_EQ(view.GetProjection()[2][2], -9.0 / (-9.0 + 2.0));
    EXPECT_FALSE(view.IsPictureValid());
    // Distance, its bound and the rotation stay.
    EXPECT_EQ(view.GetDistance(), distance);
    EXPECT_EQ(view.GetMinDistance(), 1.8660255);
    EXPECT_EQ(view.GetRotation(), rotation);

    // Initialize brings back the clipping distances, not r and d.
    Validate();
    EXPECT_TRUE(view.OnCmdMsg(COskeltView::ID_VIEW_INITIALIZE));
    EXPECT_FALSE(view.IsPictureValid());
    EXPECT_EQ(view.GetZNear(), 3.732051);
    EXPECT_EQ(view.GetZFar(), 6.732051);
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
    EXPECT_EQ(doc.GetR(), 0.02);
}

// The wheel's bound is derived once, when the camera is placed: a zNear from
// the dialog, smaller or larger, does not move it.
TEST_F(MouseTest, AfterParametersTheWheelStopsWhereThePlacedCameraDid) {
    FakeEditor editor;
    editor.result = IDOK;
    view.SetParametersEditor(&editor);
    for (double zNear : {2.0, 8.0}) {
        view.OnInitialize();
        editor.answer = {0.01, 1, zNear, zNear + 10};
        view.OnParameters();
        ASSERT_EQ(view.GetZNear(), zNear);
        for (int notch = 0; notch < 8; ++notch) {
            view.OnMouseWheel(0, 120, CPoint());
        }
        EXPECT_EQ(view.GetDistance(), 1.8660255) << "zNear " << zNear;
    }
}

TEST_F(MouseTest, UnchangedValuesStillRebuildTheProjection) {
    FakeEditor editor;
    editor.result = IDOK;
    editor.answer = {0.01, 1, 3.732051, 6.732051};
    view.SetParametersEditor(&editor);
    Validate();
    view.OnParameters();
    EXPECT_FALSE(view.IsPictureValid());
}

TEST_F(MouseTest, ParametersCancelledChangeNothing) {
    FakeEditor editor;
    editor.result = IDCANCEL;
    editor.answer = {5, 5, 5, 6};
    view.SetParametersEditor(&editor);
    Validate();
    view.OnParameters();
    EXPECT_EQ(editor.shown.size(), 1u);
    EXPECT_TRUE(view.IsPictureValid());
    EXPECT_EQ(doc.GetR(), 0.01);
    EXPECT_EQ(view.GetZNear(), 3.732051);
    editor.result = -1;
    view.OnParameters();
    EXPECT_TRUE(view.IsPictureValid());
}

TEST_F(MouseTest, AnInitialUpdateEndsADrag) {
    view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    ASSERT_TRUE(view.HasCapture());
    view.OnInitialUpdate();
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.HasCapture());
}

// A middle-button drag, and a left one begun with Shift, pan the scene and
// turn nothing; the pan ends with its button, and a press of the other button
// meanwhile starts nothing.
TEST_F(MouseTest, TheMiddleButtonAndShiftLeftPan) {
    const struct {
        const char* name;
        UINT button;
        UINT pressFlags;
    } ways[] = {{"middle", MK_MBUTTON, MK_MBUTTON},
                {"shift-left", MK_LBUTTON, MK_LBUTTON | MK_SHIFT}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        view.OnInitialize();
        const Matrix4 rotation = view.GetRotation();
        const auto press = [&](CPoint p) {
            way.button == MK_MBUTTON ? view.OnMButtonDown(way.pressFlags, p)
                                     : view.OnLButtonDown(way.pressFlags, p);
        };
        press(CPoint(10, 10));
        EXPECT_TRUE(view.IsPanning());
        EXPECT_FALSE(view.IsDragging());
        EXPECT_TRUE(view.HasCapture());
        // The other button's press is not a second drag.
        way.button == MK_MBUTTON ? view.OnLButtonDown(MK_LBUTTON | MK_MBUTTON, CPoint(10, 10))
                                 : view.OnMButtonDown(MK_MBUTTON | MK_LBUTTON, CPoint(10, 10));
        EXPECT_FALSE(view.IsDragging());
        Validate();
        view.OnMouseMove(way.button, CPoint(10, 10));
        EXPECT_TRUE(view.IsPictureValid()) << "no movement, no repaint";
        view.OnMouseMove(way.button, CPoint(30, 0));
        EXPECT_FALSE(view.IsPictureValid());
        EXPECT_EQ(view.GetRotation(), rotation);
        EXPECT_GT(view.GetCamera().GetPanX(), 0);
        EXPECT_GT(view.GetCamera().GetPanY(), 0) << "up on the screen";
        way.button == MK_MBUTTON ? view.OnMButtonUp(0, CPoint(30, 0))
                                 : view.OnLButtonUp(0, CPoint(30, 0));
        EXPECT_FALSE(view.IsPanning());
        EXPECT_FALSE(view.HasCapture());
        const double panX = view.GetCamera().GetPanX();
        view.OnMouseMove(way.button, CPoint(60, 0));
        EXPECT_EQ(view.GetCamera().GetPanX(), panX);
    }
    // A move without the pan's button ends it, as a move without the left
    // button ends a turn.
    view.OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    view.OnMouseMove(0, CPoint(5, 5));
    EXPECT_FALSE(view.IsPanning());
    EXPECT_FALSE(view.HasCapture());
    // View > Initialize and the standard views drop the pan.
    view.OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    view.OnMouseMove(MK_MBUTTON, CPoint(5, 5));
    view.OnMButtonUp(0, CPoint(5, 5));
    view.OnViewTop();
    EXPECT_EQ(view.GetCamera().GetPanX(), 0.0);
}

// The keys turn nothing while the mouse pans; an initial update ends a pan.
TEST_F(MouseTest, KeysWaitForAPanAndAnInitialUpdateEndsIt) {
    view.OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    view.OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_TRUE(view.IsPanning());
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
    view.OnInitialUpdate();
    EXPECT_FALSE(view.IsPanning());
    EXPECT_FALSE(view.HasCapture());
}

} // namespace
