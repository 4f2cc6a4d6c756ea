/*
 * Maps a resource id to a Qt resource path and loads from there; nothing is cached here, so each
 * call builds its result anew.
 */
#include "platform/window/ImageResource.h"

#include <QDir>
#include <QString>
#include <QStringList>

QIcon LoadIconResource(UINT id) {
    const QDir folder(QStringLiteral(":/res/icon/%1").arg(id));
    QIcon icon;
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(folder.filePath(name));
    }
    return icon;
}

QImage LoadBitmapResource(UINT id) {
    return QImage(QStringLiteral(":/res/bitmap/%1.png").arg(id));
}
