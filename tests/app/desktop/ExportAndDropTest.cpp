// File > Export Picture writes what the view shows, in the format of the
// name's extension, or says why it cannot; files dropped onto the window open
// as File > Open opens them.

#include "app/common/PictureExport.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CStatusBar.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PixelPicture.h"
#include "tests/support/RootFileRights.h"
#include "tests/support/SvgViewBox.h"
#include "view/CameraJson.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ExportTest : public ShellTest {
protected:
    // File > Export Picture, choosing path in the dialog.
    void Export(const std::string& path, bool byKey = false) {
        WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Export Picture"));
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(d.nameFilters(), (QStringList{QStringLiteral("PNG Pictures (*.png)"),
                                                    QStringLiteral("JPEG Pictures (*.jpg *.jpeg)"),
                                                    QStringLiteral("BMP Pictures (*.bmp)"),
                                                    QStringLiteral("SVG Pictures (*.svg)")}));
            // Qt's question before it replaces a file is not this test's.
            d.setOption(QFileDialog::DontConfirmOverwrite);
            d.selectFile(QString::fromStdString(path));
            static_cast<QDialog&>(d).accept();
        });
        if (byKey) {
            Activate();
            QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        } else {
            Choose(ID_FILE_EXPORT_PICTURE);
        }
        EXPECT_TRUE(dialog.ran);
    }
};

TEST_F(ExportTest, WritesThePictureTheViewShowsInTheFormatOfTheExtension) {
    ASSERT_TRUE(Start({kExample}));
    View().OnMouseWheel(0, WHEEL_DELTA, CPoint());
    const struct {
        const char* extension;
        bool exact;
    } formats[] = {{".png", true}, {".bmp", true}, {".jpg", false}, {".svg", false}};
    bool byKey = true;
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        const std::string path = TestFilePath(format.extension);
        fs::remove(path);
        MessageBoxAnswerer answerer;
        Export(path, byKey);
        byKey = false;
        EXPECT_TRUE(answerer.seen.empty());
        ASSERT_TRUE(fs::exists(path));
        const QImage shown = pixel::Of(View().GetPicture().GetImage());
        if (std::string(format.extension) == ".svg") {
            std::string error;
            EXPECT_EQ(SvgViewBox(path, error), QRect(0, 0, 640, 480)) << error;
            continue;
        }
        const QImage read(QString::fromStdString(path));
        ASSERT_EQ(read.size(), QSize(640, 480));
        if (format.exact) {
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), shown);
        }
    }
}

// A name that may not be written at all is refused in the dialog, before
// Qt's question whether to replace the file, and the dialog stays for
// another name.
TEST_F(ExportTest, ANameThatCannotBeWrittenIsSaidInTheDialogWhichStays) {
    // A scene whose own name is a picture's: exporting over it would lose it.
    const std::string scene = WriteTestFile(ReadFile(kExample), "-scene.png");
    ASSERT_TRUE(Start({scene}));
    const struct {
        const char* name;
        std::string path;
        const char* detail;
    } refusals[] = {
        {"the scene itself", Abs(scene), "it is the scene file"},
        {"an unknown extension", WriteTestFile("old text", ".gif"),
         "the name's extension is none of .png, .bmp, .ppm, .jpg, .jpeg or .svg"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::string before = ReadFile(r.path);
        MessageBoxAnswerer answerer;
        bool stayed = false;
        WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
            d.selectFile(QString::fromStdString(r.path));
            static_cast<QDialog&>(d).accept();
            stayed = d.isVisible();
            d.reject();
        });
        Choose(ID_FILE_EXPORT_PICTURE);
        EXPECT_TRUE(dialog.ran);
        EXPECT_TRUE(stayed);
        ASSERT_EQ(answerer.seen.size(), 1u) << "one message, and no question before it";
        EXPECT_EQ(answerer.seen[0].text,
                  QString::fromStdString("Cannot export the picture to \"" + Abs(r.path) + "\""));
        EXPECT_EQ(answerer.seen[0].informativeText.toStdString(), r.detail);
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
        EXPECT_EQ(ReadFile(r.path), before);
    }
}

// The dialog's "Transparent background", for PNG and SVG only: checked, the
// PNG's background has alpha 0 and its lines are as shown.
TEST_F(ExportTest, TransparentBackgroundForPngAndSvg) {
    ASSERT_TRUE(Start({kExample}));
    const std::string path = TestFilePath(".transparent.png");
    fs::remove(path);
    WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
        QCheckBox* box = d.findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Transparent background"));
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
        d.selectNameFilter(d.nameFilters()[1]);
        emit d.filterSelected(d.nameFilters()[1]);
        EXPECT_FALSE(box->isEnabled()) << "JPEG";
        d.selectNameFilter(d.nameFilters()[3]);
        emit d.filterSelected(d.nameFilters()[3]);
        EXPECT_TRUE(box->isEnabled()) << "SVG";
        d.selectNameFilter(d.nameFilters()[0]);
        emit d.filterSelected(d.nameFilters()[0]);
        box->setChecked(true);
        d.setOption(QFileDialog::DontConfirmOverwrite);
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
    Choose(ID_FILE_EXPORT_PICTURE);
    ASSERT_TRUE(dialog.ran);
    const QImage read(QString::fromStdString(path));
    ASSERT_TRUE(read.hasAlphaChannel());
    const PixelBuffer& shown = View().GetPicture().GetImage();
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
              pixel::Of(PictureExport::WithoutBackground(shown)));
}

TEST_F(ExportTest, AFailedExportSaysWhyAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(Start({kExample}));
    const struct {
        const char* name;
        std::string path;
        const char* detail;
        rlim_t limit;
    } failures[] = {
        {"the disk fills", WriteTestFile("old picture", ".png"), "File too large", 2000},
        {"the disk fills under an SVG", WriteTestFile("old picture", ".svg"), "File too large",
         2000},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        const std::string before = ReadFile(f.path);
        MessageBoxAnswerer answerer;
        {
            const FileSizeLimit limit(f.limit);
            Export(f.path);
        }
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].text,
                  QString::fromStdString("Cannot export the picture to \"" + Abs(f.path) + "\""));
        EXPECT_EQ(answerer.seen[0].informativeText.toStdString(), f.detail);
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
        EXPECT_EQ(ReadFile(f.path), before);
    }
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
}

// Renaming over a file needs only the folder's permission: a picture the
// user may not write stays, as cp leaves it, whatever the format.
TEST_F(ExportTest, AReadOnlyPictureStays) {
    ASSERT_TRUE(Start({kExample}));
    for (const char* extension : {".png", ".svg"}) {
        SCOPED_TRACE(extension);
        const std::string path = WriteTestFile("old picture", extension);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        MessageBoxAnswerer answerer;
        {
            const ThreadWithoutRootFileRights asAUser;
            Export(path);
        }
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].text,
                  QString::fromStdString("Cannot export the picture to \"" + Abs(path) + "\""));
        EXPECT_EQ(answerer.seen[0].informativeText.toStdString(), "Permission denied");
        EXPECT_EQ(ReadFile(path), "old picture");
        fs::remove(path);
    }
}

// As --output refuses them: nothing that is not a regular file is written.
TEST_F(ExportTest, RefusesWhatIsNoRegularFile) {
    ASSERT_TRUE(Start({kExample}));
    const std::string fifo = TestFilePath(".png");
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = TestFilePath(".d.svg");
    fs::create_directories(folder);
    for (const std::string& path : {fifo, folder}) {
        CString reason;
        EXPECT_FALSE(PictureExport::Write(View(), CString::FromUtf8(path), reason)) << path;
        EXPECT_FALSE(reason.IsEmpty());
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove(fifo);
    fs::remove(folder);
}

// ---------------------------------------------------------------- drops

std::string UriOf(const std::string& path) {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/").toStdString();
}

// A drag over the window and its drop there, as the window system sends them.
bool DropOnto(QWidget& window, const std::string& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(uriList));
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

TEST_F(ShellTest, DroppedFilesOpenTheFirstAsFileOpenDoes) {
    const std::string folder = Abs(TestFilePath(".d"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string first = folder + "/dropped sc\xe8ne #1.txt";
    const std::string second = folder + "/second.txt";
    fs::copy_file(kExample, first);
    fs::copy_file(kExample, second);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Window().acceptDrops());
    MessageBoxAnswerer answerer;

    EXPECT_FALSE(DropOnto(Window(), "")) << "a drag of no files";
    EXPECT_FALSE(DropOnto(Window(), "http://example.org/scene.txt\r\n"));
    ASSERT_TRUE(DropOnto(Window(), UriOf(first) + "\r\n" + UriOf(second) + "\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().GetWireframeCount() == 7; }, 10000));
    EXPECT_EQ(Doc().GetPathName().ToFileName(), first);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("dropped sc\\xe8ne #1.txt - Oskelt"));
    ASSERT_GE(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0].ToFileName(), first);
    EXPECT_TRUE(answerer.seen.empty());

    // A file that cannot be read is reported as File > Open reports it.
    ASSERT_TRUE(DropOnto(Window(), UriOf(folder + "/missing.txt") + "\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 10000));
    EXPECT_EQ(answerer.seen[0].text.toStdString(),
              "Cannot open the file \"" + folder + "/missing.txt\"");
    EXPECT_EQ(Doc().GetPathName().ToFileName(), first);
    fs::remove_all(folder);
}

// A FIFO dropped onto the window is refused as File > Open refuses it, and
// nothing opens it to read: with no writer, that open would wait for one and
// the window would hang. The watcher is the writer that would come: it can
// open the FIFO only while a reader has it open, and lets such a reader go.
TEST_F(ShellTest, ADroppedFifoIsRefusedWithoutBeingOpened) {
    const std::string fifo = Abs(TestFilePath(".dropped.fifo"));
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(Start({kExample}));
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::thread watcher([&] {
        while (!stop) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(DropOnto(Window(), UriOf(fifo) + "\r\n"));
    const bool said = QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 10000);
    stop = true;
    watcher.join();
    EXPECT_FALSE(opened) << "the FIFO was opened for reading";
    ASSERT_TRUE(said);
    EXPECT_EQ(answerer.seen[0].text.toStdString(), "Cannot open the file \"" + fifo + "\"");
    EXPECT_EQ(answerer.seen[0].informativeText.toStdString(), "it is not a regular file");
    EXPECT_EQ(Doc().GetPathName().ToFileName(), Abs(kExample));
    fs::remove(fifo);
}

// Edit > Copy Camera and Paste Camera, by key and by menu: the camera goes
// to the clipboard as text and comes back from it, another window's or a
// later session's; a text that holds no camera changes nothing and says why.
// Edit > Copy Picture puts the picture shown there as an image.
TEST_F(ShellTest, TheCameraAndThePictureGoToTheClipboardAndTheCameraComesBack) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    Drag(View(), 25, -10);
    View().OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    View().OnMouseMove(MK_MBUTTON, CPoint(7, 3));
    View().OnMButtonUp(0, CPoint(7, 3));
    Choose(ID_VIEW_ORTHOGRAPHIC);
    QTest::keyClick(&Window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, CameraJson::Write(View().GetCamera()));
    const Matrix4 scene = View().GetCamera().GetSceneMatrix();

    Choose(ID_VIEW_INITIALIZE);
    Choose(ID_VIEW_ORTHOGRAPHIC);
    ASSERT_FALSE(View().GetCamera().GetSceneMatrix() == scene);
    QTest::keyClick(&Window(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(View().GetCamera().GetSceneMatrix(), scene);
    EXPECT_TRUE(View().GetCamera().IsOrthographic());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));

    QApplication::clipboard()->setText(QStringLiteral("{\"rotation\": 3}"));
    Choose(ID_EDIT_PASTE_CAMERA);
    EXPECT_EQ(View().GetCamera().GetSceneMatrix(), scene);
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0),
              CString(L"The clipboard holds no camera: \"rotation\" must be three rows of three "
                      L"numbers"));

    QApplication::clipboard()->clear();
    QTest::keyClick(&Window(), Qt::Key_C, Qt::ControlModifier);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              pixel::Of(View().GetPicture().GetImage()));
}

// A PNG the program wrote, dropped onto the window, gives the view the camera
// it was drawn with; the scene stays. A PNG without one opens as any file.
TEST_F(ShellTest, ADroppedPictureGivesBackItsCamera) {
    const std::string picture = Abs(TestFilePath(".carrying.png"));
    const ProgramRun run =
        RunProgram({"--output", picture, "--turn", "30,15", "--ortho", "--pan", "5,5", kExample});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(Start({kExample}));
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(DropOnto(Window(), UriOf(picture) + "\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().GetCamera().IsOrthographic(); }, 10000));
    View().UpdatePicture();
    EXPECT_EQ(pixel::Of(View().GetPicture().GetImage()),
              QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Doc().GetPathName().ToFileName(), Abs(kExample));
    EXPECT_TRUE(answerer.seen.empty());

    // A name that is not UTF-8 is the bytes it was given.
    const std::string named = Abs(TestFilePath(".carrying \xe8.png"));
    fs::copy_file(picture, named, fs::copy_options::overwrite_existing);
    Choose(ID_VIEW_ORTHOGRAPHIC);
    ASSERT_FALSE(View().GetCamera().IsOrthographic());
    ASSERT_TRUE(DropOnto(Window(), UriOf(named) + "\r\n"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return View().GetCamera().IsOrthographic() || !answerer.seen.empty(); }, 10000));
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(Doc().GetPathName().ToFileName(), Abs(kExample));
    fs::remove(named);

    const std::string plain = Abs(TestFilePath(".plain.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(plain)));
    ASSERT_TRUE(DropOnto(Window(), UriOf(plain) + "\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 10000));
    EXPECT_EQ(answerer.seen[0].text.toStdString(), "File is corrupt or has invalid format");
}

} // namespace
