#include "platform/window/qt/QtMessageBox.h"

#include "platform/window/qt/QtString.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QStyle>

#include <algorithm>

namespace {

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt's own themes (the generic one and GNOME's) answer that dialog buttons
// carry icons, a GTK 2 habit; GNOME has drawn none since GTK 3.10, and a
// desktop without a Qt theme of its own has no such setting. KDE's Plasma
// keeps the user's choice and its theme gives it to the style.
bool DesktopWantsButtonIcons(const QWidget& box) {
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive) &&
           box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box) != 0;
}

// The box takes the width of its main text and word-wraps the detail to it,
// so that a reason a little longer than the text breaks before its last word.
// The detail is given the width of its longest line, up to the width at which
// the box itself starts to wrap its text.
void FitDetail(QLabel& label, const QString& detail) {
    const QFontMetrics metrics(label.font());
    int natural = 0;
    for (const QString& line : detail.split(QLatin1Char('\n'))) {
        natural = std::max(natural, metrics.horizontalAdvance(line));
    }
    const QScreen* screen =
        label.screen() != nullptr ? label.screen() : QGuiApplication::primaryScreen();
    const int available = screen != nullptr ? screen->availableGeometry().width() : 1024;
    label.setMinimumWidth(std::min(natural + 1, std::min(available / 2, 500)));
}

} // namespace

int ShowMessageBox(QWidget* parent, const CString& title, const CString& text, UINT type,
                   const CString& detail) {
    const bool question = (type & MB_TYPEMASK) == MB_YESNOCANCEL;
    QMessageBox box(IconOf(type), ToQString(title), ToQString(text),
                    question ? QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel
                             : QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    if (!detail.IsEmpty()) {
        // The box formats its detail label automatically, which would render
        // markup that happens to be in a file's reason.
        const QString plain = ToQString(detail);
        box.setInformativeText(plain);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            FitDetail(*label, plain);
        } else {
            box.setInformativeText(Qt::convertFromPlainText(plain));
        }
    }
    if (!DesktopWantsButtonIcons(box)) {
        for (QAbstractButton* button : box.buttons()) {
            button->setIcon(QIcon());
        }
    }
    if (question) {
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return IDYES;
        case QMessageBox::Discard:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
