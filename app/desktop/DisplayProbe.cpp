/*
 * Finds out whether a display server answers before a window is attempted, and says why not in
 * words for the user; an empty string means that nothing stands in the way. WhyNoDisplay goes
 * through the Qt platforms that would be tried and sends each to the X11 or the Wayland probe. The
 * probes work out an address from the environment and only connect and close again, without
 * speaking either protocol.
 */
#include "app/desktop/DisplayProbe.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long a remote X server may take to accept: as long as a user would
// wait for a window to begin to appear.
constexpr int kConnectMilliseconds = 5000;

// True if something accepts at the socket. For an abstract name the first byte of sun_path stays
// zero and the name follows it. "/tmp/.X11-unix/X0" has 17 characters, so the length passed is the
// offset of sun_path plus 18 in both forms: a leading zero byte for the abstract name, a closing
// one for the file.
bool ConnectUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // A name that does not fit is refused, not cut short, as a shortened one could reach another
    // socket. The comparison leaves at least one byte for the terminating null.
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // An abstract name is as long as it is written: no terminating null.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// Tries the host's addresses in turn, IPv4 or IPv6, until one accepts. The time limit holds for
// each address, so a host with two silent addresses can take ten seconds, besides the name lookup.
bool ConnectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            // The non-blocking connect is still under way. The socket turns writable when it ends,
            // whether it succeeded or failed, so SO_ERROR has to be read to tell the two apart.
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof(error);
            connected = ::poll(&p, 1, kConnectMilliseconds) == 1 &&
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

bool NeedsNoServer(const QByteArray& platform) {
    // Prefixes are compared so that variants such as "wayland-egl" count as well. Platforms like
    // "offscreen" draw without a server.
    return !platform.startsWith("xcb") && !platform.startsWith("wayland");
}

} // namespace

std::string DisplayProbe::ProbeX11() {
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    // A malformed DISPLAY gets the same message as a server that does not answer.
    const std::string failed = "nothing answers at DISPLAY=" + display;
    // [protocol/][host]:number[.screen]
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return failed;
    }
    // With "tcp/localhost:10.0" the protocol becomes "tcp", the host "localhost" and the number
    // "10", which leads to port 6010. The split is at the last colon because a host may contain
    // colons itself.
    std::string host = display.substr(0, colon);
    std::string protocol;
    if (const std::size_t slash = host.find('/');
        slash != std::string::npos && host.compare(0, 1, "/") != 0) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    const std::string rest = display.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    // At most five digits keep std::stoi below within range, and only a screen number may follow
    // them.
    if (number.empty() || number.size() > 5 ||
        (digits != std::string::npos && rest[digits] != '.')) {
        return failed;
    }
    if (!host.empty() && host.front() == '/') {
        // A socket's own path, as some launchers name it.
        return ConnectUnix(display.substr(0, colon), false) ? "" : failed;
    }
    if (host.empty() || host == "unix" || protocol == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        // The abstract socket is tried first, then the file of the same name; either one is
        // enough.
        return ConnectUnix(socket, true) || ConnectUnix(socket, false) ? "" : failed;
    }
    return ConnectTcp(host, 6000 + std::stoi(number)) ? "" : failed;
}

std::string DisplayProbe::ProbeWayland() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        // A descriptor the compositor handed over; Qt takes it as it is.
        return "";
    }
    std::string name = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    // Kept apart from name, which may turn into a full path below, so that the message shows the
    // display as the user knows it.
    const std::string shown = name.empty() ? "wayland-0" : name;
    if (name.empty()) {
        name = "wayland-0";
    }
    if (name.front() != '/') {
        const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
        if (runtime.empty()) {
            return "XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY=" + shown;
        }
        name = runtime + "/" + name;
    }
    return ConnectUnix(name, false) ? "" : "nothing answers at WAYLAND_DISPLAY=" + shown;
}

std::string DisplayProbe::WhyNoDisplay() {
    // An unset variable splits into a single empty entry. Once that is removed the list is empty
    // and the defaults apply: xcb, with wayland before it in a Wayland session.
    QList<QByteArray> platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    platforms.removeAll(QByteArray());
    if (platforms.isEmpty()) {
        platforms.append("xcb");
        if (qgetenv("XDG_SESSION_TYPE") == "wayland") {
            platforms.prepend("wayland");
        }
    }
    std::string why;
    for (const QByteArray& platform : platforms) {
        // Qt reads options after a colon ("xcb:nograb").
        const qsizetype colon = platform.indexOf(':');
        const QByteArray name = (colon < 0 ? platform : platform.first(colon)).trimmed();
        // One usable platform is enough, so the reasons gathered from earlier entries are dropped.
        if (NeedsNoServer(name)) {
            return "";
        }
        const std::string reason = name.startsWith("xcb") ? ProbeX11() : ProbeWayland();
        if (reason.empty()) {
            return "";
        }
        // Two entries can fail for the same reason, as "xcb;xcb:nograb" does, and it is then given
        // only once.
        if (why.find(reason) == std::string::npos) {
            why += (why.empty() ? "" : "; ") + reason;
        }
    }
    return why;
}
