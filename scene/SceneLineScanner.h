#pragma once

#include "platform/core/NumberReader.h"

#include <cstddef>
#include <string>
#include <string_view>

// Splits a line of a scene file into numbers field by field, the way the C
// library's formatted input reads "%d" and "%lg", with the numbers read as
// the whole program reads them (NumberReader):
//
// - Each field first skips white space (space, tab, line feed, vertical tab,
//   form feed, carriage return) and ends at the first character that cannot
//   continue it; what follows the last field read is not looked at.
// - An integer outside the range of int, and a real beyond the range of a
//   double, are refused (outOfRange) instead of taking an undefined value or
//   an infinity; a real too small for a double reads as 0 or a denormal.
// - "2e" is the number 2 followed by the text "e"; "inf", "nan" and
//   hexadecimal forms are not numbers ("0x10" reads as 0 followed by "x10").
// - The line ends at a null character.
class SceneLineScanner {
public:
    using Result = NumberReader::Result;
    using enum NumberReader::Result;

    explicit SceneLineScanner(const wchar_t* line) : m_line(line), m_next(0) {}

    // On mismatch nothing is stored and the scanner should not be used further.
    Result ScanInt(int& value);
    Result ScanReal(double& value);

    // The text of the field last matched or refused as out of range.
    const std::string& GetField() const { return m_field; }
    // How many characters of the line the fields so far have taken, the white
    // space before them included: where the next field would start looking.
    std::size_t GetPosition() const { return m_next; }

private:
    void SkipSpace();
    // Takes the field of length characters at the position as m_field.
    void Take(std::size_t length);

    std::wstring_view m_line;
    std::size_t m_next;
    std::string m_field;
};
