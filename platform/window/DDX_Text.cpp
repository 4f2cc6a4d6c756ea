#include "platform/window/DDX_Text.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/window/CDataExchange.h"

#include <QLineEdit>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// An edit is read through a buffer of 400 characters, terminator included.
constexpr int kMaxEditRead = 399;

bool IsSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

bool IsDigit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// The decimal exponent of the leading digit of digits ("0.05" -> -2), for a
// mantissa that is not all zeros.
long long LeadingExponent(const std::string& mantissa) {
    const auto point = mantissa.find('.');
    const auto intDigits =
        static_cast<long long>(point == std::string::npos ? mantissa.size() : point);
    long long position = 0;
    for (char ch : mantissa) {
        if (ch == '.') {
            continue;
        }
        if (ch != '0') {
            break;
        }
        ++position;
    }
    return intDigits - 1 - position;
}

} // namespace

CString FormatDoubleForEdit(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return CString::FromUtf8(std::string_view(buffer.data(), result.ptr));
}

bool ParseDoubleFromEdit(const CString& text, double& value) {
    const std::wstring& s = text.Str();
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
        negative = s[i] == L'-';
        ++i;
    }

    std::string mantissa;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        mantissa.push_back(static_cast<char>(s[i]));
    }
    if (i < s.size() && s[i] == L'.') {
        mantissa.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
            mantissa.push_back(static_cast<char>(s[i]));
        }
    }
    if (digits == 0) {
        return false;
    }

    // An exponent counts only when complete: "2e" is 2 followed by a letter.
    std::string exponent;
    long long exponentValue = 0;
    if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < s.size() && (s[j] == L'+' || s[j] == L'-')) {
            exponentNegative = s[j] == L'-';
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            exponent = exponentNegative ? "e-" : "e";
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                exponent.push_back(static_cast<char>(s[j]));
                if (exponentValue < 1'000'000) {
                    exponentValue = exponentValue * 10 + (s[j] - L'0');
                }
            }
            if (exponentNegative) {
                exponentValue = -exponentValue;
            }
        }
    }

    const std::string number = mantissa + exponent;
    double magnitude = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero as "%lf" does; too large is no number a
        // field can hold.
        if (LeadingExponent(mantissa) + exponentValue >= 0) {
            return false;
        }
        magnitude = 0.0;
    } else if (result.ec != std::errc() || !std::isfinite(magnitude)) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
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
        edit->setCursorPosition(0);
    }
}
