/*
 * Turns the text of one NAME=VALUE argument into changes, each a field index with a number, and
 * writes such changes into a scene's numbers. Parse cuts the text at its first equals sign, finds
 * the fields of the name, splits the value at commas and reads one part per field, in the same
 * order. Apply is a separate later step that relies on the field indices Parse produced.
 */
#include "scene/SceneSetting.h"

#include "platform/core/NumberReader.h"

#include <optional>

namespace {

// A number that fills the whole of text, an int or a real.
std::optional<double> ReadWhole(std::string_view text, bool integer) {
    if (integer) {
        // Widening an int to a double loses nothing, as a double holds every 32-bit int exactly.
        const std::optional<int> i = NumberReader::ReadWholeInt(text);
        return i ? std::optional<double>(*i) : std::nullopt;
    }
    return NumberReader::ReadWholeReal(text);
}

// The fields a name sets, in the order of the values; empty for no name.
std::vector<int> FieldsOf(std::string_view name) {
    if (name == "picture") {
        return {SceneField::kWidth, SceneField::kHeight};
    }
    // Names count superquadrics from 1, fields from 0: "2.scale" matches at k = 1.
    for (int k = 0; k < SceneField::kQuadrics; ++k) {
        if (name == std::to_string(k + 1) + ".scale") {
            return {SceneField::Of(k, SceneField::sx), SceneField::Of(k, SceneField::sy),
                    SceneField::Of(k, SceneField::sz)};
        }
    }
    const int field = SceneField::Find(name);
    if (field < 0) {
        return {};
    }
    return {field};
}

std::string Wanted(const std::vector<int>& fields) {
    // Asking the first field is enough, as the fields set by one name are all of one kind. The
    // list must not be empty.
    const bool integer = SceneField::IsInteger(fields[0]);
    if (fields.size() == 1) {
        return integer ? "a whole number" : "a number";
    }
    return std::to_string(fields.size()) + (integer ? " whole numbers" : " numbers") +
           " separated by commas";
}

} // namespace

bool SceneSetting::Parse(std::string_view text, std::vector<Change>& changes, std::string& error) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = "--set wants NAME=VALUE, such as 2.e1=0.3 or picture=1024,768";
        return false;
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    const std::vector<int> fields = FieldsOf(name);
    if (fields.empty()) {
        error = "--set: no number of a scene is called \"" + std::string(name) +
                "\" (width, height, picture, r, d, or Q.e1, Q.e2, Q.sx, Q.sy, Q.sz, Q.scale, "
                "Q.meridians, Q.parallels, Q.subdivision with Q 1, 2 or 3)";
        return false;
    }
    const std::vector<std::string_view> parts = SplitAtCommas(value);
    std::vector<Change> parsed;
    // The size test keeps fields[i] in range and leaves parsed empty on a wrong count, so the one
    // comparison below catches both faults: "picture=1024" reads 0 of 2, "picture=1024,x" stops
    // after 1.
    for (std::size_t i = 0; i < parts.size() && parts.size() == fields.size(); ++i) {
        const std::optional<double> number = ReadWhole(parts[i], SceneField::IsInteger(fields[i]));
        if (!number) {
            break;
        }
        parsed.push_back({fields[i], *number});
    }
    if (parsed.size() != fields.size()) {
        error = "--set " + std::string(name) + " wants " + Wanted(fields) + ", not \"" +
                std::string(value) + "\"";
        return false;
    }
    changes.insert(changes.end(), parsed.begin(), parsed.end());
    return true;
}

void SceneSetting::Apply(const std::vector<Change>& changes, SceneNumbers& numbers) {
    // Changes apply in list order, so the later of two changes to one field wins.
    for (const Change& change : changes) {
        numbers[static_cast<std::size_t>(change.field)] = change.value;
    }
}

std::vector<std::string_view> SceneSetting::SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma this takes all that is left, so "1," ends with an empty part. The parts
        // are views into the caller's characters, which must outlive them.
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}
