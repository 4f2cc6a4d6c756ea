/*
 * Answers two system colours from the Qt application palette, read afresh on each call.
 */
#include "platform/draw/DesktopColors.h"

#include "platform/draw/GdiConstants.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

bool DesktopColors::Get(int index, COLORREF& color) {
    // The cast gives null both without an application and for one without a GUI; color is then
    // left untouched.
    if ((index != COLOR_WINDOW && index != COLOR_WINDOWTEXT) ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QColor c =
        QGuiApplication::palette().color(index == COLOR_WINDOW ? QPalette::Base : QPalette::Text);
    color =
        RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
    return true;
}
