#pragma once

#include <QObject>

#include <functional>

// Asks before a window closes: installed on the window, it lets a close
// event through only when mayClose says so (the close box, File > Exit, the
// desktop's Close), and ignores it otherwise, so the window stays.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(std::function<bool()> mayClose) : m_mayClose(std::move(mayClose)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_mayClose;
};
