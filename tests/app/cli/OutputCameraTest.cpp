// The camera --output starts from: a --camera file, a PNG that the program
// wrote, standard input and pipes, read once; the front view and a
// turntable; and a transparent, sized picture.

#include "platform/draw/CSvgDC.h"
#include "tests/app/cli/OutputPictures.h"
#include "view/CameraJson.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// --camera takes the camera that Edit > Copy Camera gives, from a file of
// its JSON, from standard input (what --info prints) or from a PNG the
// program wrote, and gives the picture of the view it came from.
TEST(OutputCamera, GivesThePictureOfTheViewTheCameraCameFrom) {
    ViewFixture f;
    f.Load(ReadFile(kExample));
    f.Start();
    Drag(f.view, CPoint(0, 0), CPoint(-35, 12));
    f.view.OnCmdMsg(COskeltView::ID_VIEW_ORTHOGRAPHIC);
    f.view.OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    f.view.OnMouseMove(MK_MBUTTON, CPoint(11, -7));
    f.view.OnMButtonUp(0, CPoint(11, -7));
    f.view.OnMouseWheel(0, -WHEEL_DELTA, CPoint());
    const QImage painted = PictureOf(f);
    const std::string json = TestFilePath(".json");
    WriteFile(json, CameraJson::Write(f.view.GetCamera()));
    EXPECT_TRUE(pixel::Same(Written({"--camera", json}, ".png"), painted, "from-json"));

    // A picture written after steps carries them; its camera gives it again.
    const std::string picture = TestFilePath(".carrying.png");
    ASSERT_EQ(RunOutput(picture, {"--turn", "-35,12", "--ortho", "--pan", "11,-7", "--wheel", "-1"},
                        kExample)
                  .status,
              0);
    EXPECT_TRUE(pixel::Same(ReadPicture(picture), painted, "after-the-steps"));
    EXPECT_TRUE(pixel::Same(Written({"--initialize", "--camera", picture}, ".from-png.png"),
                            painted, "from-png"));

    // --info's camera through standard input is the initial picture.
    const ProgramRun info = RunProgram({"--info", kExample});
    ASSERT_EQ(info.status, 0);
    const std::string infoFile = TestFilePath(".info.json");
    WriteFile(infoFile, info.out);
    const std::string out = TestFilePath(".stdin.png");
    RunLimits limits;
    limits.standardInput = infoFile;
    const ProgramRun run =
        RunProgram({"--output", out, "--turn", "50,0", "--camera", "-", kExample}, "", limits);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(pixel::Same(ReadPicture(out), Written({}, ".initial.png"), "from-info"));
}

TEST(OutputCamera, RefusesACameraThatWillNotDoBeforeAnythingIsWritten) {
    const std::string bad = TestFilePath(".bad.json");
    WriteFile(bad, "{\"rotation\": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}");
    const std::string plain = TestFilePath(".plain.png");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(plain)));
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {bad, "oskelt: --camera \"" + bad + "\": \"distance\" must be a number\n"},
        {plain, "oskelt: --camera \"" + plain + "\": the picture carries no camera\n"},
        {bad + ".missing", "oskelt: --camera \"" + bad + ".missing\": No such file or directory\n"},
        {"-", "oskelt: --camera standard input: the text is no JSON object\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = TestFilePath(".refused.png");
        std::filesystem::remove(out);
        const ProgramRun run = RunOutput(out, {"--camera", c.file}, kExample);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Bytes into a FIFO as a shell's pipe gives them (cat file > fifo): the
// writer waits for a reader, writes everything and closes. Nothing waits for
// a reader that never comes: the destructor lets the writer go.
class FifoWriter {
public:
    FifoWriter(std::string path, std::string bytes) : m_path(std::move(path)) {
        m_thread = std::thread([this, bytes = std::move(bytes)] { Write(bytes); });
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;
    ~FifoWriter() {
        m_stop = true;
        m_thread.join();
    }

private:
    void Write(const std::string& bytes) {
        // A reader that stops early gives EPIPE here, not SIGPIPE to the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        int fd = -1;
        while (fd < 0 && !m_stop) {
            fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (fd < 0) {
            return;
        }
        ::fcntl(fd, F_SETFL, 0);
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
            if (n <= 0) {
                break;
            }
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// --camera reads its file once: a FIFO or a shell's <(...) gives its bytes
// only once, the camera's JSON as well as a PNG's; standard input alike.
TEST(OutputCamera, ReadsTheCameraOnceFromAPipe) {
    const std::string json = TestFilePath(".json");
    WriteFile(json, "{\"rotation\": [[0, 0, 1], [0, 1, 0], [-1, 0, 0]], \"distance\": 11, "
                    "\"pan\": [0.5, 0], \"projection\": \"orthographic\", \"zNear\": 7, "
                    "\"zFar\": 20}");
    const std::string picture = TestFilePath(".carrying.png");
    ASSERT_EQ(RunOutput(picture, {"--turn", "-35,12", "--ortho"}, kExample).status, 0);
    const std::string fifo = TestFilePath(".fifo");
    for (const std::string& file : {json, picture}) {
        SCOPED_TRACE(file);
        std::filesystem::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
        const std::string out = TestFilePath(".piped.png");
        ProgramRun run{};
        {
            const FifoWriter writer(fifo, ReadFile(file));
            run = RunOutput(out, {"--camera", fifo}, kExample);
        }
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(
            pixel::Same(ReadPicture(out), Written({"--camera", file}, ".from-file.png"), "piped"));
    }
    std::filesystem::remove(fifo);

    // Standard input is read alike: a PNG there gives its camera too.
    RunLimits limits;
    limits.standardInput = picture;
    const std::string out = TestFilePath(".stdin.png");
    const ProgramRun run = RunProgram({"--output", out, "--camera", "-", kExample}, "", limits);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(pixel::Same(ReadPicture(out), Written({"--camera", picture}, ".from-file.png"),
                            "standard-input"));
    // Read once: a second --camera - takes the same camera again.
    const std::string twice = TestFilePath(".stdin-twice.png");
    const ProgramRun again = RunProgram(
        {"--output", twice, "--camera", "-", "--turn", "30,0", "--camera", "-", kExample}, "",
        limits);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(pixel::Same(ReadPicture(twice), Written({"--camera", picture}, ".from-file.png"),
                            "standard-input-twice"));
}

// --transparent: a PNG whose background pixels have alpha 0 and whose drawn
// pixels are the plain picture's, opaque; an SVG without the background, as
// the view draws into it without one. --size W,H is --set picture=W,H.
TEST(OutputPicture, TransparentAndSized) {
    const std::string out = TestFilePath(".transparent.png");
    ASSERT_EQ(RunOutput(out, {"--transparent", "--smooth", "--turn", "20,5"}, kExample).status, 0);
    const QImage transparent(QString::fromStdString(out));
    const QImage plain = Written({"--smooth", "--turn", "20,5"}, ".png");
    ASSERT_TRUE(transparent.hasAlphaChannel());
    ASSERT_EQ(transparent.size(), plain.size());
    const QRgb background = plain.pixel(0, 0);
    int cleared = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = transparent.pixel(x, y);
            if (plain.pixel(x, y) == background) {
                ASSERT_EQ(qAlpha(p), 0) << x << ", " << y;
                ++cleared;
            } else {
                ASSERT_EQ(p, plain.pixel(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(cleared, plain.width() * plain.height() / 2);

    const std::string svg = TestFilePath(".transparent.svg");
    ASSERT_EQ(RunOutput(svg, {"--transparent"}, kExample).status, 0);
    ViewFixture f;
    ASSERT_TRUE(f.doc.OpenDocumentFile(CString::FromUtf8(kExample)));
    f.Start();
    const std::string expected = TestFilePath(".transparent.expected.svg");
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(
        dc.Create(CString::FromUtf8(expected), f.doc.GetPictureSize(), f.doc.GetTitle(), reason));
    f.view.DrawPictureInto(dc, false);
    ASSERT_TRUE(dc.Close(reason));
    EXPECT_TRUE(ReadFile(svg) == ReadFile(expected));
    const std::string opaque = TestFilePath(".opaque.svg");
    ASSERT_EQ(RunOutput(opaque, {}, kExample).status, 0);
    EXPECT_FALSE(ReadFile(opaque) == ReadFile(svg));

    const QImage sized = Written({"--size", "200,150", "--turn", "5,5"}, ".sized.png");
    EXPECT_EQ(sized.size(), QSize(200, 150));
    EXPECT_TRUE(pixel::Same(
        sized, Written({"--set", "picture=200,150", "--turn", "5,5"}, ".set.png"), "sized"));
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// --view front is the placement's own camera; a turn by a small angle, and
// back again by its opposite, is not the picture bit for bit but is close.
TEST(OutputViewSteps, TheFrontViewIsTheInitialPictureBitForBit) {
    const QImage initial = Written({}, ".png");
    EXPECT_TRUE(pixel::Same(Written({"--view", "front"}, ".front.png"), initial, "front"));
    EXPECT_TRUE(pixel::Same(
        Written({"--turn", "30,20", "--pan", "9,9", "--view", "front"}, ".turned-front.png"),
        initial, "turned-front"));
}

// A turntable of 36 frames: frame k is the start turned by 10 k degrees as
// --rotate turns it, and one more step after the last comes back to frame 0
// up to the rounding of a few pixels. (Frame 0 is the picture before the
// first step, so the turntable is the only one here.)
TEST(OutputViewSteps, ATurntableMakesOneWholeTurn) {
    const std::string pattern = TestFilePath("-%02d.png");
    std::string after = pattern;
    std::filesystem::remove(after.replace(after.find("%02d"), 4, "36"));
    const ProgramRun run = RunProgram({"--output", pattern, "--turntable", "36", kExample});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frame = [&](int k) {
        std::string name = pattern;
        std::string number = std::to_string(k);
        number.insert(0, number.size() < 2 ? 1 : 0, '0');
        name.replace(name.find("%02d"), 4, number);
        return ReadPicture(name);
    };
    EXPECT_TRUE(frame(36).isNull()) << "36 frames, 0 to 35";
    for (int k : {1, 9, 35}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(pixel::Same(
            frame(k), Written({"--rotate", "y," + std::to_string(10 * k)}, ".rotated.png"),
            "turntable-frame"));
    }
    const QImage onceMore = Written({"--turntable", "36", "--rotate", "y,10"}, ".once-more.png");
    const QImage first = frame(0);
    EXPECT_LE(DifferingPixels(onceMore, first), 10);
    EXPECT_GT(DifferingPixels(frame(1), first), 1000) << "the frames do turn";
}

} // namespace
