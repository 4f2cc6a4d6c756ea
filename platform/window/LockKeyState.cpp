/*
 * Reads the lock indicators from the X server through two libxcb functions found at run time.
 * Query takes the connection from Qt, sends the request, waits for the reply and decodes its light
 * mask; a failure on the way returns the default state, with known false. Builds without the
 * needed headers or Qt's xcb support get the stub Query at the end.
 */
#include "platform/window/LockKeyState.h"

#include <QCoreApplication>
#include <QGuiApplication>

#if __has_include(<xcb/xcb.h>) && __has_include(<dlfcn.h>)
#define OSKELT_LOCK_KEYS_FROM_XCB 1
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#if defined(OSKELT_LOCK_KEYS_FROM_XCB) && QT_CONFIG(xcb)

namespace {

// libxcb is loaded with Qt's GUI library wherever X11 is supported; it is
// looked up rather than linked so that the program has no X11 dependency of
// its own and starts the same on Wayland.
struct XcbKeyboardControl {
    using Request = xcb_get_keyboard_control_cookie_t (*)(xcb_connection_t*);
    using Reply = xcb_get_keyboard_control_reply_t* (*)(xcb_connection_t*,
                                                        xcb_get_keyboard_control_cookie_t,
                                                        xcb_generic_error_t**);
    Request request = nullptr;
    Reply reply = nullptr;
};

const XcbKeyboardControl& KeyboardControl() {
    // The lookup runs once, on the first call; a null result is kept too, so a library loaded
    // later is not noticed.
    static const XcbKeyboardControl functions = [] {
        XcbKeyboardControl f;
        f.request = reinterpret_cast<XcbKeyboardControl::Request>(
            dlsym(RTLD_DEFAULT, "xcb_get_keyboard_control"));
        f.reply = reinterpret_cast<XcbKeyboardControl::Reply>(
            dlsym(RTLD_DEFAULT, "xcb_get_keyboard_control_reply"));
        return f;
    }();
    return functions;
}

} // namespace

LockKeyState LockKeyState::Query() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return {};
    }
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    const XcbKeyboardControl& xcb = KeyboardControl();
    if (connection == nullptr || xcb.request == nullptr || xcb.reply == nullptr) {
        return {};
    }
    // The null error argument discards the error, so a failed request shows up only as a null
    // reply.
    xcb_get_keyboard_control_reply_t* reply =
        xcb.reply(connection, xcb.request(connection), nullptr);
    if (reply == nullptr) {
        return {};
    }
    LockKeyState state;
    state.known = true;
    // A mask of 0x3, for example, gives Caps Lock and Num Lock on and Scroll Lock off.
    state.capsLock = (reply->led_mask & 0x1) != 0;
    state.numLock = (reply->led_mask & 0x2) != 0;
    state.scrollLock = (reply->led_mask & 0x4) != 0;
    // libxcb allocates the reply with malloc and leaves it to the caller to free.
    std::free(reply);
    return state;
}

#else

LockKeyState LockKeyState::Query() {
    return {};
}

#endif
