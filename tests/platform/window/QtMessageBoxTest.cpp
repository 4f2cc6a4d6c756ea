/*
 * Checks what ShowMessageBox puts on the screen and what it returns. Each test first creates a
 * MessageBoxAnswerer, because the call returns only once the box has been answered; the answerer
 * then holds a record of the box in seen and its parent in parents. The tests read those records
 * after the call, so the box itself no longer has to exist.
 */
#include "platform/window/QtMessageBox.h"

#include "tests/platform/ModalDialogDriver.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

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
    // Fatal, because the next line takes element 0; the size also shows that one call brings up
    // just one box.
    ASSERT_EQ(answerer.seen.size(), 1u);
    const auto& seen = answerer.seen[0];
    EXPECT_EQ(seen.title, QString("Oskelt"));
    EXPECT_EQ(seen.text, QString("File is corrupt or has invalid format"));
    EXPECT_EQ(seen.informativeText, QString("line 3: expected two numbers"));
    EXPECT_EQ(seen.icon, GetParam().icon);
}

// MB_OK carries no icon bits, so that case covers the box without an icon.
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
    EXPECT_TRUE(answerer.seen[0].informativeText.isEmpty());
}

} // namespace
