#pragma once

#include <QSize>

class CScrollView;
class QMainWindow;

// Sizes a main window so that its scroll view shows all of its content, as
// far as the screen allows, and tells afterwards whether the user has sized
// the window since.
class WindowFit {
public:
    // Nothing without a window, a view or a content of some size.
    void Fit(QMainWindow* window, const CScrollView* view);
    // The window is maximised or full screen, or its size is no longer the
    // one Fit last gave it, or SetSizedByUser said so.
    bool IsSizedByUser(const QMainWindow* window) const;
    void SetSizedByUser() { m_sizedByUser = true; }
    // SetSizedByUser was called: a size the user chose before (the settings').
    bool HasUserSize() const { return m_sizedByUser; }

private:
    bool m_sizedByUser = false;
    // The window's size after the last fit; empty before the first.
    QSize m_fittedSize;
};
