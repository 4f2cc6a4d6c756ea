#include "app/cli/FramePattern.h"

#include "platform/core/CString.h"

#include <cctype>
#include <cstring>

namespace {

// A file name as a message shows it: bytes that are not UTF-8 escaped.
std::string Shown(const std::string& name) {
    return CString::FromUtf8(name).ToUtf8();
}

// Whether a conversion as printf writes them begins at the % at text[i]: a
// letter after flags, a width and a length; or an integer conversion (d, i, o,
// u, x, X) after anything printf takes before one, among them the space and '
// flags, an argument number ("%1$d") and a precision ("%.3d"). Only integer
// conversions take the wider form, so that a name such as "a%.png" stays one
// picture's as it always was.
bool ConversionAt(const std::string& text, std::size_t i) {
    const auto skip = [&](const char* set) {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '\0' && std::strchr(set, text[j]) != nullptr) {
            ++j;
        }
        return j < text.size() ? text[j] : '\0';
    };
    const char letter = skip("-+#0123456789lhjzt");
    if (std::isalpha(static_cast<unsigned char>(letter)) != 0) {
        return true;
    }
    const char integer = skip("-+ #0'123456789$.*hljztLq");
    return integer != '\0' && std::strchr("diouxX", integer) != nullptr;
}

// Whether text holds a conversion, reading %% as one %: a name that does is
// read as a pattern, whose only conversion is the frame number, so that a
// mistyped one ("%3d", "%.3d") is an error and not a file name.
bool HoldsConversion(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        if (ConversionAt(text, i)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool FramePattern::Parse(const std::string& text, std::string& error) {
    *this = FramePattern();
    // A name without a frame number is used as it stands, every % of it
    // included, as names always were.
    const std::string where = "--output \"" + Shown(text) + "\": ";
    if (!HoldsConversion(text)) {
        m_prefix = text;
    } else {
        std::string* part = &m_prefix;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                part->push_back(text[i]);
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '%') {
                part->push_back('%');
                ++i;
                continue;
            }
            // end: the d of %d or %0Nd.
            int width = 0;
            std::size_t end = i + 1;
            if (end + 2 < text.size() && text[end] == '0' && text[end + 1] >= '1' &&
                text[end + 1] <= '9' && text[end + 2] == 'd') {
                width = text[end + 1] - '0';
                end += 2;
            } else if (end >= text.size() || text[end] != 'd') {
                error = where + "a % begins %d or %0Nd (the frame number, N from 1 to 9) or %% "
                                "(one %)";
                return false;
            }
            if (m_sequence) {
                error = where + "more than one frame number (%d or %0Nd)";
                return false;
            }
            m_sequence = true;
            m_width = width;
            part = &m_suffix;
            i = end;
        }
    }
    const CString first = CString::FromUtf8(NameOf(0));
    const PictureFormat* format = PictureFormat::OfName(first);
    if (m_sequence && format == nullptr) {
        error = where + "the frames' names must end in " + PictureFormat::ExtensionList();
        return false;
    }
    if (format != nullptr) {
        m_format = format;
    }
    return true;
}

std::string FramePattern::NameOf(std::int64_t frame) const {
    if (!m_sequence) {
        return m_prefix;
    }
    std::string number = std::to_string(frame);
    if (number.size() < static_cast<std::size_t>(m_width)) {
        number.insert(0, static_cast<std::size_t>(m_width) - number.size(), '0');
    }
    return m_prefix + number + m_suffix;
}
