/*
 * Measures a font for the base units of a dialog.
 */
#include "platform/window/DialogBaseUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

DialogBaseUnits DialogBaseUnits::FromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding 26 rounds to nearest: 390 / 52 is 7.5 and gives 8.
    return {(width + 26) / 52, metrics.height()};
}
