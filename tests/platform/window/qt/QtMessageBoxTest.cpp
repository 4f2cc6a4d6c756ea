/*
 * Checks the boxes that ShowMessageBox brings up: their texts, icon, parent, width and button
 * icons, and the result of the call. A MessageBoxAnswerer has to exist before each call, since the
 * call returns only once the box is answered, and it keeps what the box looked like for the checks
 * afterwards. The later tests compute their expectations from the current font and screen, or
 * change the application's style and an environment variable for the whole process and set them
 * back at the end.
 */
#include "platform/window/qt/QtMessageBox.h"

#include "tests/support/ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct IconCase {
    UINT type;
    QMessageBox::Icon icon;
};

class ShowMessageBoxTest : public testing::TestWithParam<IconCase> {};

TEST_P(ShowMessageBoxTest, ShowsTitleTextDetailAndTheIconOfType) {
    MessageBoxAnswerer answerer;
    const int result = ShowMessageBox(nullptr, L"Oskelt", L"File is corrupt or has invalid format",
                                      GetParam().type, L"line 3: expected two numbers");
    EXPECT_EQ(result, IDOK);
    // Stops the test before element 0 is taken from an empty list.
    ASSERT_EQ(answerer.seen.size(), 1u);
    const auto& seen = answerer.seen[0];
    EXPECT_EQ(seen.title, QString("Oskelt"));
    EXPECT_EQ(seen.text, QString("File is corrupt or has invalid format"));
    EXPECT_EQ(seen.informativeText, QString("line 3: expected two numbers"));
    EXPECT_EQ(seen.icon, GetParam().icon);
}

// MB_OK has no icon bits, which makes it the case without an icon.
INSTANTIATE_TEST_SUITE_P(Icons, ShowMessageBoxTest,
                         testing::Values(IconCase{MB_ICONERROR, QMessageBox::Critical},
                                         IconCase{MB_ICONWARNING, QMessageBox::Warning},
                                         IconCase{MB_ICONINFORMATION, QMessageBox::Information},
                                         IconCase{MB_OK, QMessageBox::NoIcon}));

// Texts come from files and users; markup in them is shown, never rendered.
TEST(ShowMessageBox, ShowsMarkupAsPlainTextAndStaysWithItsParent) {
    QDialog parent;
    parent.show();
    MessageBoxAnswerer answerer;
    ShowMessageBox(&parent, L"Oskelt", L"<b>bold</b>", MB_ICONWARNING, L"<i>a</i> & b");
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].textFormat, Qt::PlainText);
    EXPECT_EQ(answerer.seen[0].informativeFormat, Qt::PlainText);
    EXPECT_EQ(answerer.parents[0], &parent);
}

TEST(ShowMessageBox, WithoutDetailHasNoInformativeText) {
    MessageBoxAnswerer answerer;
    ShowMessageBox(nullptr, L"Oskelt", L"zNear must be positive", MB_ICONERROR, L"");
    ASSERT_EQ(answerer.seen.size(), 1u);
    // An empty detail must leave the informative text empty, so the box shows the main text alone.
    EXPECT_TRUE(answerer.seen[0].informativeText.isEmpty());
}

// A reason a little longer than the text stays on one line; a long one wraps
// at a sensible width.
TEST(ShowMessageBox, SizesTheBoxToTheDetail) {
    const QString reasons[] = {QStringLiteral("line 4: expected 8 numbers, found 4"),
                               QStringLiteral("line 1: expected two integers in the picture "
                                              "size, found \"four hundred and eighty\"")};
    for (const QString& reason : reasons) {
        MessageBoxAnswerer answerer;
        ShowMessageBox(nullptr, L"Oskelt", L"File is corrupt or has invalid format", MB_ICONWARNING,
                       CString(reason.toStdWString()));
        ASSERT_EQ(answerer.seen.size(), 1u);
        // Where the box starts to wrap its own text.
        const int wraps =
            std::min(QGuiApplication::primaryScreen()->availableGeometry().width() / 2, 500);
        // The width of the whole reason on one line in the application's font. On a screen 1920
        // pixels wide the limit above is the smaller of 960 and 500, so 500; on one of 800 it is
        // 400.
        const int needed = QFontMetrics(QApplication::font()).horizontalAdvance(reason);
        const int width = answerer.seen[0].informativeWidth;
        // Which branch a reason takes depends on the font and the screen, so it is decided here
        // and not fixed for each text.
        if (needed <= wraps) {
            EXPECT_GE(width, needed) << reason.toStdString();
        } else {
            // Too long for one line: the label must use at least the width at which the box wraps,
            // yet stay narrower than the unbroken text, which shows that it did wrap.
            EXPECT_GE(width, wraps) << reason.toStdString();
            EXPECT_LT(width, needed) << reason.toStdString();
        }
    }
}

// As Qt's generic and GNOME themes do, whatever the desktop.
class ButtonIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this hint is changed, so that button boxes ask for icons by default. A box without
        // icons then shows that ShowMessageBox turned them off, and not that the style had none.
        // All other hints go to the base style.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST(ShowMessageBox, ButtonsCarryIconsOnlyWhereTheDesktopKeepsThatChoice) {
    // The name is kept and not the pointer, because setStyle deletes the style it replaces. The
    // new style belongs to the application once it is set.
    const QString styleBefore = QApplication::style()->name();
    const QByteArray desktopBefore = qgetenv("XDG_CURRENT_DESKTOP");
    QApplication::setStyle(new ButtonIconsStyle);
    const struct {
        const char* desktop;
        bool icons;
    } cases[] = {
        {"", false}, {"GNOME", false}, {"ubuntu:GNOME", false}, {"XFCE", false}, {"KDE", true}};
    for (const auto& c : cases) {
        // Changed between boxes in one process, so the desktop has to be looked up anew for each
        // box and not remembered from the first.
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        MessageBoxAnswerer answerer;
        ShowMessageBox(nullptr, L"Oskelt", L"zNear must be positive", MB_ICONERROR, L"");
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].buttonIcons, c.icons) << c.desktop;
    }
    qputenv("XDG_CURRENT_DESKTOP", desktopBefore);
    QApplication::setStyle(styleBefore);
}

} // namespace
