#pragma once

#include "platform/core/CString.h"
#include "platform/draw/BufferedFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CAtomicFile;

// The text of an SVG picture, written to a CAtomicFile as it is made: what is
// drawn goes out in large writes and is not kept, so that the memory a
// picture takes does not grow with it. Coordinates are given in half units
// (2 for one unit), which writes every point of the pixel grid, its pixels'
// corners and centres, exactly ("12" or "12.5").
//
// A picture is a header, groups that carry a style, and rectangles and paths
// inside them; a group stays open while the style of what is drawn stays the
// same. A write that failed writes nothing more; the file keeps why, and
// Finish says so.
class SvgWriter {
public:
    using Half = std::int64_t;

    // file must be open and outlive the writer.
    explicit SvgWriter(CAtomicFile& file);

    // The header: a picture whose coordinates run over width × height units,
    // shown in a document at shownWidth × shownHeight CSS pixels (96 an inch,
    // written in millimetres), titled title.
    void Begin(std::int64_t width, std::int64_t height, std::int64_t shownWidth,
               std::int64_t shownHeight, const CString& title);

    // Draws what follows with style, a group's attributes (StrokeStyle,
    // FillStyle); the group that is open stays when style is the same.
    void Style(const std::string& style);
    void Rect(Half x, Half y, Half width, Half height);
    // A path of polylines: each MoveTo starts one, each LineTo goes on from
    // the point before. A path too long for one element is split between two
    // polylines.
    void MoveTo(Half x, Half y);
    void LineTo(Half x, Half y);
    // Ends the picture's text and writes it all; false when some write failed.
    bool Finish();

    // The attributes of a fill in colour (0xRRGGBB).
    static std::string FillStyle(std::uint32_t color);
    // A stroke of width units in colour, with round or flat ends and round
    // or mitred joins; dash > 0 draws dash units of every dash + gap.
    static std::string StrokeStyle(std::uint32_t color, double width, bool roundEnds,
                                   bool roundJoins, double dash = 0, double gap = 0);
    // text as XML character data: & < > " as references, and the control
    // characters XML takes in no form as "\x01" (as a kept byte shows).
    static std::string XmlText(const CString& text);

private:
    void Put(const char* text, std::size_t count) { m_out.Put(text, count); }
    void Put(const std::string& text) { m_out.Put(text.data(), text.size()); }
    void Point(char command, Half x, Half y);
    void EndPath();
    void EndGroup();

    BufferedFileWriter m_out;
    std::string m_style;
    bool m_group = false;
    bool m_path = false;
    // The bytes of the open path's data.
    std::size_t m_pathBytes = 0;
};
