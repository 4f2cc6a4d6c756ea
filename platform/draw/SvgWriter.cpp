/*
 * Turns drawing calls into SVG text and passes it on piece by piece to a buffered writer. Begin
 * comes first, then Style before the shapes it applies to, and Finish last. Two flags track which
 * elements are open, a group and inside it a path; whatever cannot stand inside an open element
 * closes it first, which keeps the tags nested. Coordinates are formatted by integer arithmetic,
 * so they carry no rounding, while lengths and stroke widths go through Number.
 */
#include "platform/draw/SvgWriter.h"

#include <charconv>

namespace {

// Where a path is split: XML readers refuse attributes of some megabytes
// (libxml2's limit is 10 MB), and a smaller piece costs nothing.
constexpr std::size_t kPathBytes = 32 * 1024;

// A number as Qt's generator wrote it: six significant digits, no exponent
// below a million, and the same whatever the locale.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, end.ptr);
}

// Writes h / 2 exactly at to and returns the end.
char* HalfText(char* to, SvgWriter::Half h) {
    // Negating as unsigned also holds for the lowest value. The sign is written apart because -1 /
    // 2 is 0 and would lose it: -1 must give "-0.5".
    std::uint64_t magnitude =
        h < 0 ? 0 - static_cast<std::uint64_t>(h) : static_cast<std::uint64_t>(h);
    if (h < 0) {
        *to++ = '-';
    }
    to = std::to_chars(to, to + 24, magnitude / 2).ptr;
    if (magnitude % 2 != 0) {
        *to++ = '.';
        *to++ = '5';
    }
    return to;
}

std::string Color(std::uint32_t rgb) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "#000000";
    // Fills from the right, lowest four bits first; bits above the 24 of the colour are ignored.
    for (int k = 0; k < 6; ++k) {
        text[static_cast<std::size_t>(6 - k)] = digits[(rgb >> (4 * k)) & 0xF];
    }
    return text;
}

} // namespace

SvgWriter::SvgWriter(CAtomicFile& file) : m_out(file) {}

void SvgWriter::Begin(std::int64_t width, std::int64_t height, std::int64_t shownWidth,
                      std::int64_t shownHeight, const CString& title) {
    // 960 pixels are 10 inches, written as 254.
    const auto mm = [](std::int64_t pixels) {
        return Number(static_cast<double>(pixels) * 25.4 / 96);
    };
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    Put("<svg width=\"" + mm(shownWidth) + "mm\" height=\"" + mm(shownHeight) + "mm\"\n");
    Put(" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\"\n");
    Put(" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n");
    Put("<title>" + XmlText(title) + "</title>\n");
}

// An unchanged style leaves an open path open too, so later polylines join the same element. The
// text goes into the tag as it stands and must already be valid attributes.
void SvgWriter::Style(const std::string& style) {
    if (m_group && style == m_style) {
        return;
    }
    EndGroup();
    m_style = style;
    Put("<g " + style + ">\n");
    m_group = true;
}

// A rectangle cannot stand inside a path's data, so the path ends first; the group stays open. The
// buffer holds the longest case: 30 characters of names, 4 quotes and four numbers of up to 22
// make 122.
void SvgWriter::Rect(Half x, Half y, Half width, Half height) {
    EndPath();
    char text[160];
    char* at = text;
    const auto field = [&at](const char* name, std::size_t length, Half value) {
        for (std::size_t k = 0; k < length; ++k) {
            *at++ = name[k];
        }
        at = HalfText(at, value);
        *at++ = '"';
    };
    field("<rect x=\"", 9, x);
    field(" y=\"", 4, y);
    field(" width=\"", 8, width);
    field(" height=\"", 9, height);
    Put(text, static_cast<std::size_t>(at - text));
    Put("/>\n", 3);
}

// The size is checked here and not in LineTo, so a polyline is never cut; one long polyline can
// therefore take a path past kPathBytes.
void SvgWriter::MoveTo(Half x, Half y) {
    if (m_path && m_pathBytes >= kPathBytes) {
        EndPath();
    }
    if (!m_path) {
        Put("<path d=\"", 9);
        m_path = true;
        m_pathBytes = 0;
        Point('M', x, y);
        return;
    }
    Put(" ", 1);
    Point('M', x, y);
}

// Needs a path opened by MoveTo. Rect, or Style with a new style, closes the path, and another
// MoveTo must come before the next LineTo.
void SvgWriter::LineTo(Half x, Half y) {
    Put(" ", 1);
    Point('L', x, y);
}

void SvgWriter::Point(char command, Half x, Half y) {
    char text[64];
    char* at = text;
    *at++ = command;
    at = HalfText(at, x);
    *at++ = ',';
    at = HalfText(at, y);
    const auto count = static_cast<std::size_t>(at - text);
    Put(text, count);
    // The extra byte is the space between points; the first point is charged for one as well.
    m_pathBytes += count + 1;
}

void SvgWriter::EndPath() {
    if (m_path) {
        Put("\"/>\n", 4);
        m_path = false;
    }
}

void SvgWriter::EndGroup() {
    EndPath();
    if (m_group) {
        Put("</g>\n", 5);
        m_group = false;
    }
}

// Closes path, group and picture in that order. Nothing may be drawn afterwards, as it would land
// behind the closing tag.
bool SvgWriter::Finish() {
    EndGroup();
    Put("</svg>\n", 7);
    return m_out.Flush();
}

std::string SvgWriter::FillStyle(std::uint32_t color) {
    return "fill=\"" + Color(color) + "\" stroke=\"none\"";
}

std::string SvgWriter::StrokeStyle(std::uint32_t color, double width, bool roundEnds,
                                   bool roundJoins, double dash, double gap) {
    std::string style = "fill=\"none\" stroke=\"" + Color(color) + "\"";
    if (dash > 0) {
        style += " stroke-dasharray=\"" + Number(dash) + "," + Number(gap) + "\"";
    }
    style += " stroke-width=\"" + Number(width) + "\"";
    style += roundEnds ? " stroke-linecap=\"round\"" : " stroke-linecap=\"butt\"";
    // With a limit of 2, mitred joins sharper than 60 degrees are cut flat instead of running to a
    // point.
    style += roundJoins ? " stroke-linejoin=\"round\""
                        : " stroke-linejoin=\"miter\" stroke-miterlimit=\"2\"";
    return style;
}

std::string SvgWriter::XmlText(const CString& text) {
    static const char digits[] = "0123456789abcdef";
    const std::string shown = text.ToUtf8();
    std::string out;
    out.reserve(shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up, which would then
        // pass for control characters. Byte 0x1B comes out as "\x1b".
        const auto c = static_cast<unsigned char>(shown[k]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += "\\x";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == 0xEF && k + 2 < shown.size() && shown[k + 1] == '\xBF' &&
                   (shown[k + 2] == '\xBE' || shown[k + 2] == '\xBF')) {
            // U+FFFE and U+FFFF are characters to a string but not to XML.
            out += "\xEF\xBF\xBD";
            // The loop's own step passes the first of the three bytes, this the other two.
            k += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}
