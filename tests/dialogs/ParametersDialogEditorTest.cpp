#include "dialogs/ParametersDialogEditor.h"

#include "app/desktop/OskeltResources.h"
#include "tests/support/DialogTestHost.h"
#include "tests/support/ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// Edit(values) with the steps run in the dialog once it shows; the dialog's
// edits in the order of the template: r, d, zNear, zFar.
int EditWhileOpen(ViewParameters& values,
                  const std::function<void(QDialog&, const QList<QLineEdit*>&)>& steps) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        poll.stop();
        steps(*window, window->findChildren<QLineEdit*>());
        if (window->isVisible()) {
            ADD_FAILURE() << "the steps left the dialog open";
            window->reject();
        }
    });
    poll.start();
    ParametersDialogEditor editor;
    return editor.Edit(values);
}

void ExpectSameBits(double actual, double expected, const char* name) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
        << name << ": " << actual << " instead of " << expected;
}

class ParametersDialogEditorTest : public testing::Test {
protected:
    DialogTestHost m_host{&GetOskeltResources()};
};

// Values of more digits than the edits show, as a pasted camera has.
TEST_F(ParametersDialogEditorTest, OkWithoutAChangeKeepsEveryDigit) {
    const ViewParameters before{std::nextafter(0.01, 1.0), std::nextafter(1.0, 2.0), 1.0 / 3.0,
                                std::nextafter(100.0, 200.0)};
    ViewParameters values = before;
    const int result = EditWhileOpen(values, [](QDialog& window, const QList<QLineEdit*>& edits) {
        ASSERT_EQ(edits.size(), 4);
        EXPECT_EQ(edits[2]->text(), QString("0.333333333333333"));
        PressKey(window.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    ExpectSameBits(values.r, before.r, "r");
    ExpectSameBits(values.d, before.d, "d");
    ExpectSameBits(values.zNear, before.zNear, "zNear");
    ExpectSameBits(values.zFar, before.zFar, "zFar");
    EXPECT_TRUE(m_host.messages.empty());
}

// A typed value is taken as typed; when it falls between a plane's text and
// the plane it stands for, or on that plane, both planes are taken as the
// dialog read them.
TEST_F(ParametersDialogEditorTest, TypedValuesAreTakenAndThePlanesStayInOrder) {
    const struct {
        const char* zFar;
        double read;
    } typed[] = {{"0.3333333333333331", 0.3333333333333331}, {"0.3333333333333333", 1.0 / 3.0}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.zFar);
        ViewParameters values{std::nextafter(0.01, 1.0), 2.0, 1.0 / 3.0, 10.0};
        const int result =
            EditWhileOpen(values, [&t](QDialog& window, const QList<QLineEdit*>& edits) {
                ASSERT_EQ(edits.size(), 4);
                edits[0]->setText("0.02");
                edits[3]->setText(t.zFar);
                PressKey(window.focusWidget(), Qt::Key_Return);
            });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(values.r, 0.02);
        EXPECT_EQ(values.d, 2.0);
        EXPECT_EQ(values.zNear, 0.333333333333333);
        EXPECT_EQ(values.zFar, t.read);
        EXPECT_TRUE(m_host.messages.empty());
    }
}

} // namespace
