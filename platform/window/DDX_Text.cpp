/*
 * Carries a double between a dialog's edit control and a variable, in the direction given by
 * m_bSaveAndValidate. The two conversions stand apart from the dialog so that they can be used
 * without one.
 */
#include "platform/window/DDX_Text.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/NumberReader.h"
#include "platform/window/CDataExchange.h"

#include <QLineEdit>
#include <QString>

#include <array>
#include <charconv>
#include <string_view>

namespace {

// An edit is read through a buffer of 400 characters, terminator included.
constexpr int kMaxEditRead = 399;

} // namespace

CString FormatDoubleForEdit(double value) {
    std::array<char, 64> buffer{};
    // At 15 significant digits 0.1 + 0.2 shows as 0.3, and 1e20 as 1e+20. Sign, digits and
    // exponent fit easily in 64 characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return CString::FromUtf8(std::string_view(buffer.data(), result.ptr));
}

bool ParseDoubleFromEdit(const CString& text, double& value) {
    CString number = text;
    std::size_t length = 0;
    return NumberReader::ReadReal(number.TrimLeft().Str(), length, value) == NumberReader::matched;
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    QLineEdit* edit = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        const CString text(edit->text().left(kMaxEditRead).toStdWString());
        if (!ParseDoubleFromEdit(text, value)) {
            AfxMessageBox(L"Enter a number.", MB_ICONWARNING);
            pDX->Fail();
        }
    } else {
        edit->setText(QString::fromStdWString(FormatDoubleForEdit(value).Str()));
        // setText leaves the cursor at the end; moving it back shows the leading digits of a long
        // number.
        edit->setCursorPosition(0);
    }
}
