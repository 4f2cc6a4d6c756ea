#pragma once

#include "platform/draw/PictureFormat.h"

#include <cstdint>
#include <string>

// The name given to --output: one picture, or, with a frame number in it, the
// name of every frame of a sequence ("spin-%03d.png").
//
// The frame number is one of
//     %d     the frame number, in decimal (0, 1, ... 10, ...)
//     %0Nd   the frame number with at least N digits, zeros in front; N is 1 to 9
// A name without a conversion as printf writes them (a % and a letter, with
// flags, width or length between, or an integer conversion with anything printf
// takes before one: "%.3d", "% d", "%'d", "%1$d") is one picture's, used as it stands, every
// % included ("100%.png"; "100%%.png" keeps both). A name with one is a pattern:
// its conversion must be the frame number, %% stands for one %, any other %
// is an error, and so is a second frame number, so that a sequence's name is
// never read two ways and a mistyped "%3d" is no file name. The name is bytes, as the file system
// takes it, whatever their encoding.
//
// The format follows the extension (PictureFormat::OfName). The frames of a
// sequence must name one; a single picture with another extension, or none,
// is in the first format of PictureFormat::All(), a PNG.
class FramePattern {
public:
    // Reads text; on an error returns false with a one-line reason in error.
    bool Parse(const std::string& text, std::string& error);

    // The name holds a frame number.
    bool IsSequence() const { return m_sequence; }
    // The file name of frame (0 or more); a single picture's whatever the frame.
    std::string NameOf(std::int64_t frame) const;
    const PictureFormat& GetFormat() const { return *m_format; }

private:
    std::string m_prefix; // before the frame number, %% read
    std::string m_suffix; // after it
    int m_width = 0;      // of %0Nd; 0 for %d
    bool m_sequence = false;
    const PictureFormat* m_format = PictureFormat::All().data();
};
