/*
 * Keeps the main window's geometry and its bars' visibility as integers in the profile. Save
 * writes a width and height of 0 when there is no chosen size, and Restore then leaves the size
 * alone. Restore sets size and position before the maximised state, so that the window has a
 * normal geometry to return to. Both do nothing while the frame has no Qt window.
 */
#include "app/desktop/WindowPlacement.h"

#include "platform/window/AfxRes.h"
#include "platform/window/CControlBar.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>

namespace {

constexpr const wchar_t* kLeft = L"Left";
constexpr const wchar_t* kTop = L"Top";
constexpr const wchar_t* kWidth = L"Width";
constexpr const wchar_t* kHeight = L"Height";
constexpr const wchar_t* kMaximized = L"Maximized";
constexpr const wchar_t* kPositioned = L"Positioned";
constexpr const wchar_t* kToolBar = L"ToolBar";
constexpr const wchar_t* kStatusBar = L"StatusBar";

int Read(const CWinApp& app, const wchar_t* entry, int byDefault) {
    return static_cast<int>(app.GetProfileInt(WindowPlacement::kSection, entry, byDefault));
}

// The screen whose available area holds the point, or null.
const QScreen* ScreenAt(const QPoint& point) {
    // The available area leaves out space reserved for taskbars and docks, so a corner beneath one
    // counts as on no screen.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(point)) {
            return screen;
        }
    }
    return nullptr;
}

} // namespace

void WindowPlacement::Restore(CFrameWnd& frame, const CWinApp& app) {
    QMainWindow* window = frame.GetMainWindow();
    if (window == nullptr) {
        return;
    }
    for (const auto& [id, entry] :
         {std::pair{AFX_IDW_TOOLBAR, kToolBar}, std::pair{AFX_IDW_STATUS_BAR, kStatusBar}}) {
        // A missing entry reads as 1, so a bar is hidden only when a 0 was stored.
        if (CControlBar* bar = frame.GetControlBar(id);
            bar != nullptr && Read(app, entry, 1) == 0) {
            frame.ShowControlBar(bar, FALSE);
        }
    }
    const QPoint topLeft(Read(app, kLeft, 0), Read(app, kTop, 0));
    // A separate flag tells whether a position was stored, since 0, 0 and negative coordinates are
    // valid on a desktop of several screens.
    const QScreen* screen = Read(app, kPositioned, 0) != 0 ? ScreenAt(topLeft) : nullptr;
    QSize size(Read(app, kWidth, 0), Read(app, kHeight, 0));
    if (size.width() > 0 && size.height() > 0) {
        const QScreen* on = screen != nullptr ? screen : QGuiApplication::primaryScreen();
        if (on != nullptr) {
            // Each side is limited by itself: 1600 x 700 on an available 1280 x 1000 becomes 1280
            // x 700.
            size = size.boundedTo(on->availableGeometry().size());
        }
        window->resize(size);
        // Save stores a size only while the frame reports one chosen by the user, so the restored
        // size is marked as such.
        frame.SetSizedByUser();
    }
    if (screen != nullptr) {
        window->move(topLeft);
    }
    if (Read(app, kMaximized, 0) != 0) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}

void WindowPlacement::Save(const CFrameWnd& frame, CWinApp& app) {
    const QMainWindow* window = frame.GetMainWindow();
    if (window == nullptr) {
        return;
    }
    // Full screen is stored as maximised, so such a window comes back maximised.
    const bool maximized = window->isMaximized() || window->isFullScreen();
    // The size of the window as it is when not maximised.
    const QRect normal = maximized ? window->normalGeometry() : window->geometry();
    // While maximised, the size counts only if Qt knows a valid normal geometry; otherwise 0 is
    // written for both sides.
    const bool sized = frame.IsSizedByUser() && (!maximized || normal.isValid());
    // pos() includes the window's frame, as move() in Restore expects; geometry() would leave it
    // out.
    const QPoint topLeft = maximized ? normal.topLeft() : window->pos();
    app.WriteProfileInt(kSection, kPositioned, 1);
    app.WriteProfileInt(kSection, kLeft, topLeft.x());
    app.WriteProfileInt(kSection, kTop, topLeft.y());
    app.WriteProfileInt(kSection, kWidth,
                        sized && !maximized ? window->width()
                        : sized             ? normal.width()
                                            : 0);
    app.WriteProfileInt(kSection, kHeight,
                        sized && !maximized ? window->height()
                        : sized             ? normal.height()
                                            : 0);
    app.WriteProfileInt(kSection, kMaximized, maximized ? 1 : 0);
    for (const auto& [id, entry] :
         {std::pair{AFX_IDW_TOOLBAR, kToolBar}, std::pair{AFX_IDW_STATUS_BAR, kStatusBar}}) {
        const CControlBar* bar = frame.GetControlBar(id);
        // A bar the frame does not have is stored as shown, so it is not hidden if it exists at a
        // later start.
        app.WriteProfileInt(kSection, entry, bar == nullptr || bar->IsVisible() ? 1 : 0);
    }
}
