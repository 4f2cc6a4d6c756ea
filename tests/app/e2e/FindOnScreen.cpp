// oskelt_find_on_screen REFERENCE.png [--at X,Y] [--timeout SECONDS] [--save SCREEN.png]
//
// Grabs the whole screen of the X display again and again until REFERENCE.png
// appears on it pixel for pixel (at X,Y when given), then prints where its
// top-left corner is ("X Y") and exits 0. After the timeout (10 s unless
// given) it exits 1, saving the last screen to SCREEN.png when asked. Bad
// arguments or an unreadable picture exit 2.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct Options {
    QString reference;
    // Left empty, it means that the picture may appear anywhere on the screen.
    std::optional<QPoint> at;
    double timeout = 10;
    QString save;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option at the end of the line without its value matches none of the branches that
        // need one. As it starts with a dash it is not taken for the reference either, so "--at"
        // alone ends in the last else and is refused.
        const bool hasValue = i + 1 < argc;
        if (arg == "--at" && hasValue) {
            int x = 0;
            int y = 0;
            // Both numbers are needed: "10,20" reads two, "10" only one and is refused. The ++i
            // steps over the value so the loop does not see it as an argument.
            if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) {
                return std::nullopt;
            }
            options.at = QPoint(x, y);
        } else if (arg == "--timeout" && hasValue) {
            options.timeout = std::atof(argv[++i]);
        } else if (arg == "--save" && hasValue) {
            options.save = QString::fromLocal8Bit(argv[++i]);
        } else if (options.reference.isEmpty() && !arg.empty() && arg[0] != '-') {
            // Only the first bare word gets here; a second finds the reference already set and is
            // refused.
            options.reference = QString::fromLocal8Bit(argv[i]);
        } else {
            return std::nullopt;
        }
    }
    if (options.reference.isEmpty()) {
        return std::nullopt;
    }
    return options;
}

// Both images have to be in Format_RGB32, as main converts them: four bytes to a pixel, which lets
// a whole row be compared at once as bytes.
bool MatchesAt(const QImage& screen, const QImage& picture, QPoint origin) {
    // Comes before any access, because the rows below are read through raw pointers. On a screen
    // 1920 wide, a picture 100 wide at x = 1900 would end at 2000 and is turned down here.
    if (origin.x() < 0 || origin.y() < 0 || origin.x() + picture.width() > screen.width() ||
        origin.y() + picture.height() > screen.height()) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* a =
            reinterpret_cast<const QRgb*>(screen.constScanLine(origin.y() + y)) + origin.x();
        if (std::memcmp(a, picture.constScanLine(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

// The picture's pixel of the colour it has fewest of: the screen has few places
// where the picture could start, and each is checked whole.
QPoint Anchor(const QImage& picture) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    QPoint best(0, 0);
    // One more than any count can be, so the first pixel always replaces it. After that only a
    // smaller count does, which keeps the first pixel in reading order among equals; a picture of
    // one colour gives (0, 0).
    int fewest = picture.width() * picture.height() + 1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int n = counts.value(picture.pixel(x, y));
            if (n < fewest) {
                fewest = n;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

// Tries the places from top to bottom and left to right and returns the first match, as the
// picture's top-left corner.
std::optional<QPoint> Find(const QImage& screen, const QImage& picture, QPoint anchor) {
    const QRgb colour = picture.pixel(anchor);
    // Here y and x are where the anchor would lie, not the corner. With a picture 100 high, its
    // anchor at 30 and a screen 1080 high, y runs from 30 to 1010, so the corner runs from 0 to
    // 980 and the picture stays on the screen.
    for (int y = anchor.y(); y + picture.height() - anchor.y() <= screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = anchor.x(); x + picture.width() - anchor.x() <= screen.width(); ++x) {
            // The one-pixel comparison turns down nearly every place when the colour is rare, and
            // the costly comparison of the whole picture runs only where it agrees.
            if (row[x] == colour && MatchesAt(screen, picture, QPoint(x, y) - anchor)) {
                return QPoint(x, y) - anchor;
            }
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: oskelt_find_on_screen REFERENCE.png [--at X,Y] [--timeout SECONDS] "
                     "[--save SCREEN.png]\n");
        return 2;
    }
    // Has to happen before the QGuiApplication is made, since that is when Qt chooses its
    // platform. A value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QGuiApplication app(argc, argv);
    // An unreadable file gives a null image, which stays null through the conversion, so one check
    // after it is enough.
    const QImage picture = QImage(options->reference).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "oskelt_find_on_screen: cannot read %s\n",
                     qPrintable(options->reference));
        return 2;
    }
    const QPoint anchor = Anchor(picture);
    QElapsedTimer clock;
    clock.start();
    // Lives outside the loop so that the last grab is still there to be saved after the timeout.
    QImage screen;
    for (;;) {
        QScreen* display = QGuiApplication::primaryScreen();
        if (display == nullptr) {
            std::fprintf(stderr, "oskelt_find_on_screen: no screen\n");
            return 2;
        }
        // Window 0 stands for the whole screen. The conversion gives the grab the same pixel
        // format as the picture, without which the byte comparison would mean nothing.
        screen = display->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const std::optional<QPoint> found =
            options->at ? (MatchesAt(screen, picture, *options->at) ? options->at : std::nullopt)
                        : Find(screen, picture, anchor);
        if (found) {
            // The position alone goes to standard output, where a script can read it; messages go
            // to the error stream.
            std::printf("%d %d\n", found->x(), found->y());
            return 0;
        }
        // Checked after the search, so even a timeout of 0 gets one full look at the screen. The
        // option is in seconds and the clock in milliseconds: 10 becomes 10000.
        if (clock.elapsed() > static_cast<qint64>(options->timeout * 1000)) {
            break;
        }
        QThread::msleep(100);
    }
    if (!options->save.isEmpty()) {
        screen.save(options->save);
    }
    std::fprintf(
        stderr, "oskelt_find_on_screen: %s is not on the screen%s\n",
        qPrintable(options->reference),
        options->at
            ? qPrintable(QStringLiteral(" at %1,%2").arg(options->at->x()).arg(options->at->y()))
            : "");
    return 1;
}
