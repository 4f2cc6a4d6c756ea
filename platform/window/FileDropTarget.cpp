/*
 * Filters a widget's drag and drop events by whether they carry local files. LocalFiles decides
 * for all three event types, so a drop is judged by the same rule as the drag before it. Accepted
 * files reach the callback later, through the event queue.
 */
#include "platform/window/FileDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

std::vector<CString> FileDropTarget::LocalFiles(const QMimeData* data) {
    std::vector<CString> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        const QString host = url.host();
        if (!url.isLocalFile() || !(host.isEmpty() || host == QStringLiteral("localhost"))) {
            continue;
        }
        // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and %E9 becomes the
        // single byte 0xE9.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty()) {
            files.push_back(CString::FromUtf8(path.toStdString()));
        }
    }
    return files;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFiles(drag->mimeData()).empty()) {
            drag->ignore();
        } else {
            drag->acceptProposedAction();
        }
        // Refused drags are consumed too, so the widget's own handling never sees them.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<CString> files = LocalFiles(drop->mimeData());
        if (files.empty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Queued on this target: dropped with it if the window stops taking
        // drops first.
        QMetaObject::invokeMethod(
            this, [this, files] { m_drop(files); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
