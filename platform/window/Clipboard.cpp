/*
 * Converts text and pictures between the framework's types and Qt's clipboard, which each call
 * looks up anew; without one, the setters do nothing and GetText gives an empty string.
 */
#include "platform/window/Clipboard.h"

#include "platform/draw/QtPixels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace {

QClipboard* TheClipboard() {
    // The cast gives null both for no application and for a QCoreApplication without a GUI.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

void Clipboard::SetText(const CString& text) {
    if (QClipboard* clipboard = TheClipboard()) {
        clipboard->setText(QString::fromStdWString(text.Str()));
    }
}

CString Clipboard::GetText() {
    QClipboard* clipboard = TheClipboard();
    return clipboard != nullptr ? CString(clipboard->text().toStdWString()) : CString();
}

void Clipboard::SetImage(const PixelBuffer& image) {
    if (QClipboard* clipboard = TheClipboard()) {
        // A picture of its own: the one given may be drawn into again.
        clipboard->setImage(QtPixels::Image(image).copy());
    }
}
