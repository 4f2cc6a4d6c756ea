#include "platform/window/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace {

QClipboard* TheClipboard() {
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

void Clipboard::SetImage(const QImage& image) {
    if (QClipboard* clipboard = TheClipboard()) {
        clipboard->setImage(image);
    }
}
