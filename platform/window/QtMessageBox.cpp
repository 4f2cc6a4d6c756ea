#include "platform/window/QtMessageBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>

namespace {

// MB_ICONQUESTION has no name of its own in the layer; the bits are the framework's.
constexpr UINT kIconQuestion = 0x00000020;

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case kIconQuestion:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int ShowMessageBox(QWidget* parent, const CString& title, const CString& text, UINT type,
                   const CString& detail) {
    QMessageBox box(IconOf(type), QString::fromStdWString(title.Str()),
                    QString::fromStdWString(text.Str()), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!detail.IsEmpty()) {
        // The box formats its detail label automatically, which would render
        // markup that happens to be in a file's reason.
        const QString plain = QString::fromStdWString(detail.Str());
        box.setInformativeText(plain);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
        } else {
            box.setInformativeText(Qt::convertFromPlainText(plain));
        }
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
