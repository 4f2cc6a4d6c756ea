/*
 * Builds the new text in one forward pass, alternating stretches of the original with the text of
 * changed numbers. It also supplies the text of a single number and a fixed starting scene.
 */
#include "scene/SceneWriter.h"

#include <charconv>
#include <cstddef>
#include <system_error>

std::string SceneWriter::Write(std::string_view original, const SceneDescription& layout,
                               const SceneNumbers& numbers) {
    std::string out;
    out.reserve(original.size() + 64);
    std::size_t copied = 0;
    // The spans stand in the file in the order of the fields.
    for (int field = 0; field < SceneField::kCount; ++field) {
        const auto i = static_cast<std::size_t>(field);
        // An unchanged number needs no copying here: copied stays put, so the next stretch
        // includes it.
        if (SceneField::Same(numbers[i], layout.numbers[i])) {
            continue;
        }
        const auto offset = static_cast<std::size_t>(layout.spans[i].offset);
        // With "800 600" and a width of 1024, this appends nothing, then "1024", and copied
        // becomes 3; " 600" follows later. Spans out of order would make the unsigned difference
        // wrap.
        out.append(original.substr(copied, offset - copied));
        out.append(Format(field, numbers[i]));
        copied = offset + static_cast<std::size_t>(layout.spans[i].length);
    }
    out.append(original.substr(copied));
    return out;
}

std::string SceneWriter::Format(int field, double value) {
    char text[64];
    std::to_chars_result result{};
    if (SceneField::IsInteger(field)) {
        // The integer form never uses an exponent, whereas the double 100000 would be written
        // "1e+05".
        result = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
    } else {
        result = std::to_chars(text, text + sizeof text, value);
    }
    // 64 characters hold every long long and the shortest form of every double.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string SceneWriter::NewScene() {
    return "// a new scene\n"
           "// picture width and height in pixels\n"
           "800 600\n"
           "// r (radians per pixel of drag), d (world units per wheel notch)\n"
           "0.01 1\n"
           "// exponents, scale x y z, meridians, parallels, subdivision\n"
           "1 1 1 1 1 8 5 2\n"
           "1 1 1 1 1 8 5 2\n"
           "1 1 1 1 1 8 5 2\n";
}
