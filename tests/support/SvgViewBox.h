#pragma once

// The view box of an SVG file, read by an XML reader: the file must be
// well-formed XML whose root element is an SVG picture in the SVG namespace.

#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>
#include <string>

// The root's viewBox ("0 0 W H"); nothing, with why in error, when the file
// cannot be read, is not well-formed or is no SVG picture.
inline std::optional<QRect> SvgViewBox(const std::string& path, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot be read";
        return std::nullopt;
    }
    QXmlStreamReader xml(&file);
    std::optional<QRect> box;
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (root && xml.name() == QLatin1String("svg") &&
            xml.namespaceUri() == QLatin1String("http://www.w3.org/2000/svg")) {
            const QStringList v =
                xml.attributes().value(QLatin1String("viewBox")).toString().split(' ');
            if (v.size() == 4) {
                box = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
            }
        }
        root = false;
    }
    if (xml.hasError()) {
        error = xml.errorString().toStdString();
        return std::nullopt;
    }
    if (!box) {
        error = "no SVG picture with a view box";
    }
    return box;
}
