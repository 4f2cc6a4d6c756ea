#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The program's one reading of a number from text: scene files, the command
// line and the Parameters dialog read their numbers through it, so a number
// means the same wherever it is typed. What may stand before and after a
// number is each caller's rule (a scene line and the dialog skip white space
// before it and ignore what follows; the command line wants the whole
// argument); nothing is skipped here.
//
// - An integer is an optional sign and decimal digits.
// - A real is an optional sign, digits with an optional decimal point and
//   fraction (at least one digit in all), and an optional exponent: "e" or
//   "E", an optional sign and digits. An exponent without digits is no part of
//   the number: "2e" and "2e+x" read as 2 followed by text, as the C library's
//   "%lf" reads them. Only decimal reals are numbers: "inf", "nan" and
//   hexadecimal forms are not ("0x10" reads as 0 followed by "x10").
// - A real's value is the double nearest to it, whatever the process's locale:
//   one too small for a double becomes 0 or the nearest denormal ("1e-400" is
//   0), one beyond the largest double is out of range ("1e999"), as is an
//   integer beyond the range of int.
class NumberReader {
public:
    enum Result { matched, mismatch, outOfRange };

    // The number at the start of text. length is the number of characters it
    // takes (also when out of range); on mismatch, 0 and value unchanged.
    static Result ReadInt(std::wstring_view text, std::size_t& length, int& value);
    static Result ReadReal(std::wstring_view text, std::size_t& length, double& value);

    // The number that fills the whole of text, or none: a mismatch, a number
    // out of range, or anything before or after it (white space included).
    // In bytes, a byte beyond ASCII is never part of a number.
    static std::optional<int> ReadWholeInt(std::wstring_view text);
    static std::optional<double> ReadWholeReal(std::wstring_view text);
    static std::optional<int> ReadWholeInt(std::string_view text);
    static std::optional<double> ReadWholeReal(std::string_view text);
};
