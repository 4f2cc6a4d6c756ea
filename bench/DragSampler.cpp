// oskelt_drag_sampler X Y WIDTH HEIGHT SETTLE-SECONDS -- COMMAND...
//
// Reads the screen's rectangle (X, Y, WIDTH, HEIGHT) of the X display again
// and again, as fast as the server answers, while COMMAND runs (an xdotool
// drag), and goes on until the rectangle has not changed for SETTLE-SECONDS
// after COMMAND ended. Prints one line of figures:
//   pictures=N seconds=S rate=R longest_ms=W settle_ms=T samples_per_s=F
// N is the number of times the rectangle changed while COMMAND ran, over the
// S seconds it ran; W the longest time without a change within that run (from
// its start, between changes, up to its end); T the time from the end of the
// run to the last change (the picture of the final state); F how often the
// rectangle was read. Exits 2 on bad arguments, 1 when the display or the
// command fails.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The rectangle of the root window, read through shared memory when the
// server offers it (Xvfb does), else through XGetImage.
class Grabber {
public:
    Grabber(Display* display, int x, int y, int width, int height)
        : m_display(display), m_x(x), m_y(y), m_width(width), m_height(height) {
        const int screen = DefaultScreen(display);
        m_root = RootWindow(display, screen);
        if (XShmQueryExtension(display)) {
            m_image = XShmCreateImage(display, DefaultVisual(display, screen),
                                      static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
                                      nullptr, &m_shm, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height));
        }
        if (m_image != nullptr) {
            m_shm.shmid =
                shmget(IPC_PRIVATE, static_cast<std::size_t>(m_image->bytes_per_line) * height,
                       IPC_CREAT | 0600);
            m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
            m_shm.readOnly = False;
            XShmAttach(display, &m_shm);
            XSync(display, False);
            // Gone with the last detach, also if this program is killed.
            shmctl(m_shm.shmid, IPC_RMID, nullptr);
        }
    }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;
    ~Grabber() {
        if (m_image != nullptr) {
            XShmDetach(m_display, &m_shm);
            m_image->data = nullptr;
            XDestroyImage(m_image);
            shmdt(m_shm.shmaddr);
        }
    }

    // A hash of the rectangle's pixels; 0 when it cannot be read.
    std::uint64_t Read() {
        if (m_image != nullptr) {
            if (!XShmGetImage(m_display, m_root, m_image, m_x, m_y, AllPlanes)) {
                return 0;
            }
            return Hash(*m_image);
        }
        XImage* image = XGetImage(m_display, m_root, m_x, m_y, static_cast<unsigned>(m_width),
                                  static_cast<unsigned>(m_height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        const std::uint64_t hash = Hash(*image);
        XDestroyImage(image);
        return hash;
    }

private:
    // FNV-1a over the rows' bytes.
    static std::uint64_t Hash(const XImage& image) {
        std::uint64_t h = 14695981039346656037ULL;
        const auto rowBytes = static_cast<std::size_t>(image.width) * image.bits_per_pixel / 8;
        for (int row = 0; row < image.height; ++row) {
            const auto* p = reinterpret_cast<const unsigned char*>(image.data) +
                            static_cast<std::size_t>(row) * image.bytes_per_line;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                h = (h ^ p[i]) * 1099511628211ULL;
            }
        }
        return h | 1;
    }

    Display* m_display;
    Window m_root = 0;
    int m_x, m_y, m_width, m_height;
    XShmSegmentInfo m_shm{};
    XImage* m_image = nullptr;
};

pid_t Run(char** command) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return pid;
}

struct Figures {
    int pictures = 0;
    double longest = 0;
    double settle = 0;
    long samples = 0;
};

// Samples until the command has ended and the rectangle stayed the same for
// settle seconds; false when the command failed.
bool Sample(Grabber& grabber, char** command, double settleSeconds, Figures& f, double& ran) {
    std::uint64_t last = grabber.Read();
    const Clock::time_point start = Clock::now();
    const pid_t child = Run(command);
    if (child < 0) {
        return false;
    }
    Clock::time_point lastChange = start;
    Clock::time_point end{};
    bool running = true;
    int status = 0;
    for (;;) {
        const std::uint64_t now = grabber.Read();
        const Clock::time_point t = Clock::now();
        ++f.samples;
        if (now != 0 && now != last) {
            last = now;
            if (running) {
                ++f.pictures;
                f.longest = std::max(f.longest, Seconds(t - lastChange));
            } else {
                f.settle = Seconds(t - end);
            }
            lastChange = t;
        }
        if (running && waitpid(child, &status, WNOHANG) == child) {
            running = false;
            end = Clock::now();
            f.longest = std::max(f.longest, Seconds(end - lastChange));
        }
        if (!running && Seconds(t - std::max(lastChange, end)) > settleSeconds) {
            ran = Seconds(end - start);
            f.samples = static_cast<long>(f.samples / Seconds(t - start));
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT SETTLE-SECONDS -- COMMAND...\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const double settle = std::atof(argv[5]);
    if (width <= 0 || height <= 0 || !(settle > 0)) {
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    int code = 1;
    {
        Grabber grabber(display, x, y, width, height);
        Figures f;
        double ran = 0;
        if (Sample(grabber, argv + 7, settle, f, ran)) {
            std::printf("pictures=%d seconds=%.3f rate=%.1f longest_ms=%.0f settle_ms=%.0f "
                        "samples_per_s=%ld\n",
                        f.pictures, ran, f.pictures / ran, f.longest * 1000, f.settle * 1000,
                        f.samples);
            code = 0;
        }
    }
    XCloseDisplay(display);
    return code;
}
