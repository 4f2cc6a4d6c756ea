#pragma once

#include <string>

// Whether the window can be shown: the display server that Qt will try, in
// the order it tries them, answers. Qt's X11 and Wayland platforms end the
// program with a core dump when theirs does not, for a stale DISPLAY or
// WAYLAND_DISPLAY as for an unset one; asked first, the program can say so in
// words.
//
// The platforms are QT_QPA_PLATFORM's list (names separated by ";"), or
// without one Qt's default: xcb, with wayland before it in a Wayland session
// (XDG_SESSION_TYPE). One that needs no server (offscreen, minimal, eglfs...)
// is always there. A server answers when a connection to its socket is
// accepted: for X11 the local socket of the display's number, or its TCP port
// on the display's host; for Wayland the socket WAYLAND_DISPLAY (wayland-0
// without one) names in XDG_RUNTIME_DIR, or WAYLAND_SOCKET's descriptor.
class DisplayProbe {
public:
    // Empty when a platform can be reached; else why none can, for a message
    // ("DISPLAY is not set", "nothing answers at DISPLAY=:59").
    static std::string WhyNoDisplay();

private:
    // Empty when it answers, else why not.
    static std::string ProbeX11();
    static std::string ProbeWayland();
};
