// The desktop shell as the user meets it: start-up, the window's place and
// size, and the program without a display.

#include "tests/app/desktop/ShellTestFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>

#include <cstdlib>
#include <sys/wait.h>

namespace {

// ---------------------------------------------------------------- start-up

TEST_F(ShellTest, StartsWithoutAFileOnAnEmptySceneInTheOneApplicationObject) {
    ASSERT_TRUE(Start());
    // One object plays both parts, host and application, so both global functions have to lead to
    // the fixture's own app.
    EXPECT_EQ(AfxGetHost(), &app);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    // Even without a scene there is a picture, 800 x 600 in size, so the view has something to
    // show before a file is opened.
    EXPECT_EQ(Doc().GetPictureSize(), CSize(800, 600));
    EXPECT_TRUE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));
    EXPECT_FALSE(Window().windowIcon().isNull());
}

TEST_F(ShellTest, StartsOnTheFileItIsGivenInAWindowThatShowsTheWholePicture) {
    ASSERT_TRUE(Start({kExample}));
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    // The title has the bare file name, the document the full path. Abs() removes . and .. steps,
    // so the comparison does not depend on how the examples folder is spelt.
    EXPECT_EQ(Doc().GetPathName(), CString::FromUtf8(Abs(kExample)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    auto* area = qobject_cast<QAbstractScrollArea*>(View().GetWidget());
    ASSERT_NE(area, nullptr);
    // The client widget is the area inside the scroll area. When it is exactly as large as the
    // file's picture, neither scroll bar is needed, which the next two lines check.
    EXPECT_EQ(View().GetClientWidget()->size(), QSize(640, 480));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

// After an Open of another picture size the window fits the picture again,
// as at start-up, until the user sizes it.
TEST_F(ShellTest, TheWindowFollowsThePictureSizeUntilTheUserSizesIt) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Lets Qt deliver waiting layout and resize events before measuring; read straight after an
    // Open, the size could still be the old one.
    const auto client = [&] {
        QApplication::processEvents();
        return View().GetClientWidget()->size();
    };
    ASSERT_EQ(client(), QSize(640, 480));
    // The first line of the file is the picture's size, which is where the 420 x 300 expected
    // below comes from.
    const std::string small = WriteTestFile("420 300\n0.01 0.5\n1 1 1 1 1 8 5 2\n"
                                            "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    EXPECT_EQ(client(), QSize(420, 300));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_EQ(client(), QSize(640, 480));
    // The window has changed its size twice by now, but by fitting itself to a picture. If that
    // counted as the user's doing, the next Open would no longer fit the window.
    EXPECT_FALSE(Frame().IsSizedByUser());

    // A resize that does not come from the frame's own fitting counts as the user's, and from here
    // on the window keeps its size.
    Window().resize(Window().size() + QSize(30, 20));
    const QSize chosen = Window().size();
    EXPECT_TRUE(Frame().IsSizedByUser());
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    QApplication::processEvents();
    // The whole window is compared here, not the client area: it stays as chosen although the new
    // picture is smaller than the one before.
    EXPECT_EQ(Window().size(), chosen);
}

// The window's place, the size the user chose and the bars shown go to the
// settings when it closes, and come back at the next start.
TEST_F(ShellTest, TheWindowsPlaceSizeAndBarsAreRemembered) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Window().resize(Window().size() + QSize(40, 30));
    const QSize chosen = Window().size();
    Window().move(QPoint(30, 20));
    // Hides the toolbar and leaves the status bar, so the settings must hold one 0 and one 1 and a
    // mix-up of the two would show.
    Choose(ID_VIEW_TOOLBAR);
    ASSERT_FALSE(Frame().GetToolBar().IsVisible());
    Window().close();
    {
        // Opened after the close, since closing is what writes these values.
        QSettings settings = AppSettings();
        EXPECT_EQ(settings.value("Window/Width").toInt(), chosen.width());
        EXPECT_EQ(settings.value("Window/Height").toInt(), chosen.height());
        // Compared with where the window really stands and not with the 30 asked for, because a
        // window system may put it elsewhere.
        EXPECT_EQ(settings.value("Window/Left").toInt(), Window().pos().x());
        EXPECT_EQ(settings.value("Window/ToolBar").toInt(), 0);
        EXPECT_EQ(settings.value("Window/StatusBar").toInt(), 1);
        EXPECT_EQ(settings.value("Window/Maximized").toInt(), 0);
    }
}

TEST_F(ShellTest, TheRememberedPlaceSizeAndBarsAreRestoredOnAScreenTheyFit) {
    // Place and height below are reckoned from the real screen, so the test does not depend on its
    // size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QSettings settings = AppSettings();
        settings.setValue("Window/Positioned", 1);
        settings.setValue("Window/Left", screen.left() + 25);
        settings.setValue("Window/Top", screen.top() + 15);
        settings.setValue("Window/Width", 500);
        // Taller than the screen by 400 on purpose: the height has to be cut down at the start
        // while the width of 500 is kept.
        settings.setValue("Window/Height", screen.height() + 400);
        settings.setValue("Window/StatusBar", 0);
        // Writes the values out before Start, which reads them through a settings object of its
        // own.
        settings.sync();
    }
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    EXPECT_EQ(Window().width(), 500) << "the user's size, not the picture's";
    EXPECT_LE(Window().height(), screen.height()) << "within the screen";
    EXPECT_EQ(Window().pos(), screen.topLeft() + QPoint(25, 15));
    EXPECT_FALSE(Frame().GetStatusBar().IsVisible());
    // No value was stored for the toolbar, so it takes its default and is shown.
    EXPECT_TRUE(Frame().GetToolBar().IsVisible());
    EXPECT_TRUE(Frame().IsSizedByUser());
    // A picture of another size does not change the user's window.
    const std::string small = WriteTestFile("420 300\n0.01 0.5\n1 1 1 1 1 8 5 2\n"
                                            "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    EXPECT_EQ(Window().width(), 500);
}

TEST_F(ShellTest, APlaceOnNoScreenIsLeftToTheWindowManagerAndTheWindowFitsItsPicture) {
    {
        QSettings settings = AppSettings();
        // Only the place is stored, without a width or height, so no size chosen by the user
        // stands in the way of fitting the 640 x 480 picture.
        settings.setValue("Window/Positioned", 1);
        settings.setValue("Window/Left", -100000);
        settings.setValue("Window/Top", -100000);
        settings.sync();
    }
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Where the window goes instead is up to the window manager, so the test can only say where it
    // must not be.
    EXPECT_NE(Window().pos(), QPoint(-100000, -100000));
    QApplication::processEvents();
    EXPECT_EQ(View().GetClientWidget()->size(), QSize(640, 480));
}

TEST_F(ShellTest, AFileThatCannotBeOpenedAtStartUpEndsItWithoutAWindow) {
    // Has to exist before Start: the error box is modal, and Start would not return until
    // something answered it.
    MessageBoxAnswerer answerer;
    const std::string missing = TestFilePath(".missing");
    EXPECT_FALSE(Start({missing}));
    // With no main window, the fixture's Frame(), Window() and View() must not be used in this
    // test, as they dereference this pointer.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Oskelt"));
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + missing + "\""));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
}

// ---------------------------------------------------------------- the program

struct ProgramRun {
    // The exit code, or -1 if the shell itself did not exit normally. A program killed by a signal
    // usually comes back from the shell as 128 plus the signal's number, 134 for SIGABRT, so a
    // crash does not look like the 1 the test expects.
    int status;
    std::string err;
};

// Runs the real executable through the shell and collects its exit code and error output. The
// environment goes unquoted to env, so it may mix "-u NAME" with "NAME=value"; the paths are in
// single quotes and may hold spaces but no single quote.
ProgramRun RunOskelt(const std::string& environment, const std::string& file) {
    const std::string out = TestFilePath(".stdout");
    const std::string err = TestFilePath(".stderr");
    const std::string in = TestFilePath(".stdin");
    // An empty file as standard input gives the program an end of file at once instead of the
    // terminal of whoever runs the tests.
    WriteFile(in, "");
    const std::string command = "env " + environment + " '" + OSKELT_EXECUTABLE + "' '" + file +
                                "' >'" + out + "' 2>'" + err + "' <'" + in + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

TEST(WindowMode, WithoutADisplayItSaysSoInsteadOfCrashing) {
    // Two ways to be without a display: the X11 platform asked for by name, and no platform named
    // at all. The variable has to be removed for the second, as the child would otherwise inherit
    // the value the tests themselves may run with.
    for (const char* platform : {"QT_QPA_PLATFORM=xcb", "-u QT_QPA_PLATFORM"}) {
        SCOPED_TRACE(platform);
        const ProgramRun run =
            RunOskelt(std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + platform, kExample);
        EXPECT_EQ(run.status, 1);
        // Searched for within the output and not compared whole, so other lines on the error
        // stream do no harm.
        EXPECT_NE(run.err.find("oskelt: there is no display to show the window on"),
                  std::string::npos)
            << run.err;
    }
}

} // namespace
