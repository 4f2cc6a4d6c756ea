#pragma once

#include <string>

// Splits a line of a scene file into numbers the way the C library's
// formatted input reads "%d" and "%lg", field by field, but with every value
// checked:
//
// - Each field first skips white space (space, tab, line feed, vertical tab,
//   form feed, carriage return) and ends at the first character that cannot
//   continue it; what follows the last field read is not looked at.
// - An integer is an optional sign and decimal digits. One outside the range
//   of int is refused (outOfRange) instead of taking an undefined value.
// - A real is an optional sign, digits with an optional decimal point and
//   fraction (at least one digit in all), and an optional exponent. An
//   exponent marker without digits ("1e", "1e+") is a matching failure, as in
//   the C standard's "100ergs". Only decimal reals are numbers here: "inf",
//   "nan" and hexadecimal forms are not ("0x10" reads as 0 followed by the
//   text "x10"). The matched text is converted as strtod does in the C
//   locale, whatever the process's locale: values beyond the range of a
//   double become infinities, tiny ones denormals or zero.
// - The line ends at a null character.
class SceneLineScanner {
public:
    enum Result { matched, mismatch, outOfRange };

    explicit SceneLineScanner(const wchar_t* line) : m_next(line) {}

    // On mismatch nothing is stored and the scanner should not be used further.
    Result ScanInt(int& value);
    Result ScanReal(double& value);

    // The text of the field last matched or refused as out of range.
    const std::string& GetField() const { return m_field; }

private:
    void SkipSpace();
    // Appends the decimal digits at m_next to m_field; false when there are none.
    bool TakeDigits();

    const wchar_t* m_next;
    std::string m_field;
};
