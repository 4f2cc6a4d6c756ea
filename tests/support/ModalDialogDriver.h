#pragma once

// Drives modal dialogs from a test. The dialog's own event loop runs the test's
// steps once the dialog shows; message boxes of the real Qt kind are answered
// by a poller that watches for them.

#include "platform/window/CDialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct ModalRun {
    int result = 0;
    bool shown = false; // the steps ran in a showing dialog
};

// Runs dlg.DoModal() and, once its window shows, whileOpen inside the dialog's
// event loop. The steps must end the dialog; one still open afterwards fails
// the test and is ended with -2 so that the test goes on.
inline ModalRun RunModal(CDialog& dlg, const std::function<void(QDialog&)>& whileOpen) {
    ModalRun run;
    QTimer poll;
    poll.setInterval(5);
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* window = dlg.GetDialogWidget();
        if (window == nullptr || !window->isVisible()) {
            if (++waited > 2000) {
                poll.stop();
                ADD_FAILURE() << "the dialog did not show";
                dlg.EndDialog(-2);
            }
            return;
        }
        poll.stop();
        run.shown = true;
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        whileOpen(*window);
        if (dlg.GetDialogWidget() != nullptr && window->isVisible()) {
            ADD_FAILURE() << "the steps left the dialog open";
            dlg.EndDialog(-2);
        }
    });
    poll.start();
    run.result = dlg.DoModal();
    return run;
}

inline QLineEdit* EditOf(const CDialog& dlg, int id) {
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
    EXPECT_NE(edit, nullptr) << "no edit " << id;
    return edit;
}

inline QPushButton* ButtonOf(const CDialog& dlg, int id) {
    auto* button = qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
    EXPECT_NE(button, nullptr) << "no button " << id;
    return button;
}

inline void SetEditText(const CDialog& dlg, int id, const QString& text) {
    if (QLineEdit* edit = EditOf(dlg, id)) {
        edit->setText(text);
    }
}

inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// While it lives, every QMessageBox that comes up modally is recorded and
// answered with its OK button.
class MessageBoxAnswerer {
public:
    struct Seen {
        QString title;
        QString text;
        QString informativeText;
        QMessageBox::Icon icon;
        Qt::TextFormat textFormat;
        Qt::TextFormat informativeFormat;
        int informativeWidth; // of its label, laid out
        bool buttonIcons;     // a button shows an icon
    };

    MessageBoxAnswerer() {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            const auto* informative = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            bool buttonIcons = false;
            for (const QAbstractButton* button : box->buttons()) {
                buttonIcons = buttonIcons || !button->icon().isNull();
            }
            seen.push_back({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                            box->textFormat(),
                            informative != nullptr ? informative->textFormat() : Qt::PlainText,
                            informative != nullptr ? informative->width() : 0, buttonIcons});
            parents.push_back(box->parentWidget());
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        });
        m_poll.start();
    }

    std::vector<Seen> seen;
    std::vector<QWidget*> parents;

private:
    QTimer m_poll;
};
