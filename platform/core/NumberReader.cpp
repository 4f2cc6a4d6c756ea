/*
 * Reads numbers in two steps: a scan settles by the program's own grammar how many characters
 * belong to the number, and only those are converted. ReadInt and ReadReal work on a prefix and
 * report its length; the ReadWhole functions go through them and accept the result only if that
 * length is the whole text.
 */
#include "platform/core/NumberReader.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool IsDigit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// The C locale, whatever setlocale the application has made: the decimal
// point is always ".".
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// "12 " matches with length 2 but has size 3, so the result is none; empty text is a mismatch.
template <typename T, typename Read>
std::optional<T> Whole(std::wstring_view text, Read read) {
    std::size_t length = 0;
    T value{};
    if (read(text, length, value) != NumberReader::matched || length != text.size()) {
        return std::nullopt;
    }
    return value;
}

// The bytes as wide characters, or none when one is beyond ASCII.
std::optional<std::wstring> Ascii(std::string_view text) {
    std::wstring wide;
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            return std::nullopt;
        }
        wide.push_back(static_cast<wchar_t>(ch));
    }
    return wide;
}

std::size_t Digits(std::wstring_view text, std::size_t at) {
    std::size_t n = at;
    while (n < text.size() && IsDigit(text[n])) {
        ++n;
    }
    return n - at;
}

std::size_t Sign(std::wstring_view text, std::size_t at) {
    return at < text.size() && (text[at] == L'+' || text[at] == L'-') ? 1 : 0;
}

} // namespace

NumberReader::Result NumberReader::ReadInt(std::wstring_view text, std::size_t& length,
                                           int& value) {
    const std::size_t sign = Sign(text, 0);
    const std::size_t digits = Digits(text, sign);
    if (digits == 0) {
        length = 0;
        return mismatch;
    }
    // Set before the range check, so a caller can step over a number that is too large.
    length = sign + digits;
    const bool negative = sign != 0 && text[0] == L'-';
    // Towards the sign's end of the range, so that INT_MIN reads too.
    long long v = 0;
    for (std::size_t i = sign; i < length; ++i) {
        const int d = static_cast<int>(text[i] - L'0');
        v = v * 10 + (negative ? -d : d);
        // Checked after each digit, which keeps v far from the limits of long long however many
        // digits follow. "-2147483648" goes from -214748364 to exactly INT_MIN and passes; the
        // same digits without the sign are out of range.
        if (v > INT_MAX || v < INT_MIN) {
            return outOfRange;
        }
    }
    value = static_cast<int>(v);
    return matched;
}

NumberReader::Result NumberReader::ReadReal(std::wstring_view text, std::size_t& length,
                                            double& value) {
    // n runs ahead as the end of the number, while digits counts those on both sides of the point:
    // "5." and ".5" pass, "." alone does not.
    std::size_t n = Sign(text, 0);
    std::size_t digits = Digits(text, n);
    n += digits;
    if (n < text.size() && text[n] == L'.') {
        const std::size_t fraction = Digits(text, n + 1);
        digits += fraction;
        n += 1 + fraction;
    }
    if (digits == 0) {
        length = 0;
        return mismatch;
    }
    if (n < text.size() && (text[n] == L'e' || text[n] == L'E')) {
        const std::size_t sign = Sign(text, n + 1);
        const std::size_t exponent = Digits(text, n + 1 + sign);
        // In "2e+x" no digit follows the sign, so n stays at 1 and the "e" is left to the caller.
        if (exponent != 0) {
            n += 1 + sign + exponent;
        }
    }
    length = n;
    // Only the scanned characters are converted, all of them ASCII. Given the full text, strtod_l
    // would read "0x10" as hexadecimal 16 instead of 0.
    const std::string number(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    const double v = strtod_l(number.c_str(), nullptr, CLocale());
    // Only overflow gives infinity here, as the scan lets no "inf" through; a value too small
    // comes back as 0 or a denormal and matches.
    if (std::isinf(v)) {
        return outOfRange;
    }
    value = v;
    return matched;
}

std::optional<int> NumberReader::ReadWholeInt(std::wstring_view text) {
    return Whole<int>(text, &NumberReader::ReadInt);
}

std::optional<double> NumberReader::ReadWholeReal(std::wstring_view text) {
    return Whole<double>(text, &NumberReader::ReadReal);
}

std::optional<int> NumberReader::ReadWholeInt(std::string_view text) {
    const std::optional<std::wstring> wide = Ascii(text);
    return wide ? ReadWholeInt(std::wstring_view(*wide)) : std::nullopt;
}

std::optional<double> NumberReader::ReadWholeReal(std::string_view text) {
    const std::optional<std::wstring> wide = Ascii(text);
    return wide ? ReadWholeReal(std::wstring_view(*wide)) : std::nullopt;
}
