/*
 * Turns a camera's state into one line of JSON text and back. Writing joins the text directly from
 * the camera's getters, while reading goes through a small recursive-descent parser that builds a
 * tree of values, from which the fields are then picked by name and checked. The checks fill local
 * variables, and the camera's setters run only once every check has passed. The parser works on a
 * view of the caller's text and keeps a single position in it, which each parsing step moves past
 * what it has taken.
 */
#include "view/CameraJson.h"

#include "math/IdentityMatrix.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Beyond the range of a double, a JSON number that reads as no double either
// (as --info writes it), where to_chars would write "inf".
std::string Real(double value) {
    // JSON has no NaN. The null written here parses, but is not of the number kind, so reading the
    // field back is refused.
    if (std::isnan(value)) {
        return "null";
    }
    if (std::isinf(value)) {
        return value > 0 ? "1e999" : "-1e999";
    }
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    (void)ec; // 32 characters hold every double
    // to_chars writes no terminating zero, so the string is made from the two pointers.
    return std::string(text, end);
}

// A JSON string of text: quotes, backslashes and control characters escaped,
// bytes that are not UTF-8 replaced.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length of the UTF-8 sequence that this lead byte announces, 0xC3 giving 2 for
        // example. Continuation bytes (0x80 to 0xBF) and 0xC0 and 0xC1, which begin no valid
        // sequence, give 0.
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        for (std::size_t k = 1; k < length; ++k) {
            // The bound is tested first, so a sequence cut off by the end of the text is not read
            // past it. Setting length to 0 also ends the loop.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 0;
            }
        }
        // Lead bytes above 0xF4 would encode code points beyond U+10FFFF.
        if (length == 0 || (c >= 0xF0 && c > 0xF4)) {
            out += "\xEF\xBF\xBD";
            // Only one byte is given up, so the ones after it are judged afresh: 0xC3 followed by
            // 'A' becomes U+FFFD and then 'A'.
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out + "\"";
}

// A parsed JSON value; strings keep only what the camera needs (no escapes
// but the simple ones).
struct Value {
    // For true and false only the kind is recorded, not which of the two it was.
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    double number = 0;
    std::string text;
    // An array's elements, or an object's values with their names in keys.
    // (Not pairs: a pair of an incomplete Value does not compile with clang.)
    std::vector<Value> items;
    // Runs parallel to items in an object, and stays empty for every other kind, so that Member
    // finds nothing there.
    std::vector<std::string> keys;

    // Of duplicate names the first wins. The pointer leads into items, so it holds only while this
    // value lives and is not changed.
    const Value* Member(std::string_view name) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == name) {
                return &items[i];
            }
        }
        return nullptr;
    }
};

// A reader of one JSON text, nested at most kMaxDepth deep.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // White space may follow the value; anything else after it makes the whole text invalid.
    std::optional<Value> Document() {
        std::optional<Value> value = Parse(0);
        SkipSpace();
        if (!value || m_at != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    // The outermost value has depth 0, and Parse refuses a depth above this. That bounds the
    // mutual recursion of Parse and Container, whatever number of brackets the text opens.
    static constexpr int kMaxDepth = 8;

    void SkipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }
    // White space before c is skipped even when c is not there, which does no harm, as it has no
    // meaning between tokens.
    bool Take(char c) {
        SkipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Expects white space to be skipped already, as Parse does. What follows the word is left to
    // the caller: "truex" fails because x stands where a comma, a bracket or the end is due.
    bool TakeWord(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) {
            return false;
        }
        m_at += word.size();
        return true;
    }

    // Fails on a missing quote at either end, a raw control character or an unknown escape. On
    // success the position is just after the closing quote.
    std::optional<std::string> String() {
        if (!Take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c == '\\') {
                if (m_at >= m_text.size()) {
                    return std::nullopt;
                }
                const char e = m_text[m_at++];
                // The two strings run in parallel: 'n' is at index 5 in the first, and index 5 of
                // the second is the newline.
                const std::string_view simple = "\"\\/bfnrt";
                const std::string_view meant = "\"\\/\b\f\n\r\t";
                const std::size_t k = simple.find(e);
                // With fewer than four characters left, a 'u' falls through to the test below,
                // which refuses it because simple does not contain it.
                if (e == 'u' && m_at + 4 <= m_text.size()) {
                    // Kept as written: no field the camera reads needs it.
                    out += "\\u";
                    out.append(m_text.substr(m_at, 4));
                    m_at += 4;
                    continue;
                }
                if (k == std::string_view::npos) {
                    return std::nullopt;
                }
                c = meant[k];
            }
            // An escaped quote is appended here without passing the loop's condition, so it does
            // not end the string.
            out += c;
        }
        if (m_at >= m_text.size()) {
            return std::nullopt;
        }
        ++m_at;
        return out;
    }

    // An object or an array, its opening bracket next.
    std::optional<Value> Container(int depth, bool object) {
        Value v;
        v.kind = object ? Value::Kind::object : Value::Kind::array;
        // Parse has only looked at the opening bracket, so it is stepped over here.
        ++m_at;
        // The empty container is settled here, so the loop can demand an item each time round. A
        // trailing comma, as in [1,], therefore fails: Parse finds no value at the bracket.
        if (Take(object ? '}' : ']')) {
            return v;
        }
        do {
            std::string key;
            if (object) {
                std::optional<std::string> name = String();
                if (!name || !Take(':')) {
                    return std::nullopt;
                }
                key = std::move(*name);
            }
            std::optional<Value> item = Parse(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            if (object) {
                // The name is added only once its value has parsed, together with the item, which
                // keeps keys and items the same length.
                v.keys.push_back(std::move(key));
            }
            v.items.push_back(std::move(*item));
        } while (Take(','));
        return Take(object ? '}' : ']') ? std::optional<Value>(std::move(v)) : std::nullopt;
    }

    // Chooses by the first character, with numbers as what remains, and leaves the position just
    // after the value.
    std::optional<Value> Parse(int depth) {
        SkipSpace();
        if (m_at >= m_text.size() || depth > kMaxDepth) {
            return std::nullopt;
        }
        Value v;
        const char c = m_text[m_at];
        if (c == '{' || c == '[') {
            return Container(depth, c == '{');
        }
        if (c == '"') {
            std::optional<std::string> text = String();
            if (!text) {
                return std::nullopt;
            }
            v.kind = Value::Kind::string;
            v.text = std::move(*text);
            return v;
        }
        if (TakeWord("true") || TakeWord("false")) {
            v.kind = Value::Kind::boolean;
            return v;
        }
        if (TakeWord("null")) {
            return v;
        }
        // JSON's numbers; from_chars reads them whatever the locale.
        const char* begin = m_text.data() + m_at;
        const char* end = m_text.data() + m_text.size();
        if (*begin == '+') {
            return std::nullopt;
        }
        const auto [next, ec] = std::from_chars(begin, end, v.number);
        if ((ec != std::errc() && ec != std::errc::result_out_of_range) || next == begin) {
            return std::nullopt;
        }
        if (ec == std::errc::result_out_of_range) {
            // Beyond a double (1e999): a number, but none a camera can take.
            v.number = std::nan("");
        }
        m_at += static_cast<std::size_t>(next - begin);
        v.kind = Value::Kind::number;
        return v;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The numbers of an array of count finite numbers.
bool Numbers(const Value* v, std::size_t count, double* out) {
    if (v == nullptr || v->kind != Value::Kind::array || v->items.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (v->items[i].kind != Value::Kind::number || !std::isfinite(v->items[i].number)) {
            return false;
        }
        out[i] = v->items[i].number;
    }
    return true;
}

// A rotation within rounding: rows of unit length, at right angles, in a
// right-handed frame.
bool IsRotation(const double (&m)[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double dot = m[i][0] * m[j][0] + m[i][1] * m[j][1] + m[i][2] * m[j][2];
            // Each pair of rows must have a dot product of 1 with itself and 0 with another. An
            // entry of 1.000001 in place of 1 is already too far off, as its square differs by
            // 2e-6. The negated comparison also refuses a NaN from overflowing products.
            if (!(std::fabs(dot - (i == j ? 1 : 0)) < 1e-6)) {
                return false;
            }
        }
    }
    // Orthonormal rows have a determinant of 1 or -1. A mirroring, such as the diagonal 1, 1, -1,
    // passes the test above and is caught only by the sign.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return det > 0;
}

// The rotation's three rows of three numbers, which must make a rotation.
bool ReadRotation(const Value& object, Matrix4& rotation, std::string& reason) {
    double rows[3][3];
    for (int i = 0; i < 3; ++i) {
        const Value* value = object.Member("rotation");
        const bool three =
            value != nullptr && value->kind == Value::Kind::array && value->items.size() == 3;
        // The short circuit matters: items is indexed only once it is known to hold three rows.
        if (!three || !Numbers(&value->items[static_cast<std::size_t>(i)], 3, rows[i])) {
            reason = "\"rotation\" must be three rows of three numbers";
            return false;
        }
    }
    if (!IsRotation(rows)) {
        reason = "\"rotation\" is no rotation";
        return false;
    }
    // The text carries just the 3 x 3 part; the fourth row and column come from the identity.
    rotation = IdentityMatrix<4>();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i][j] = rows[i][j];
        }
    }
    return true;
}

// The fields of a camera beside its rotation, each checked.
struct Placement {
    double distance = 0;
    double pan[2] = {0, 0};
    double zNear = 0;
    double zFar = 0;
    bool orthographic = false;
};

// Presence and kind are checked before ranges, and the first failure sets reason. On failure p may
// be partly filled.
bool ReadPlacement(const Value& object, Placement& p, std::string& reason) {
    const auto number = [&](const char* name, double& out) {
        const Value* v = object.Member(name);
        if (v == nullptr || v->kind != Value::Kind::number || !std::isfinite(v->number)) {
            reason = std::string("\"") + name + "\" must be a number";
            return false;
        }
        out = v->number;
        return true;
    };
    if (!number("distance", p.distance) || !number("zNear", p.zNear) || !number("zFar", p.zFar)) {
        return false;
    }
    if (!Numbers(object.Member("pan"), 2, p.pan)) {
        reason = "\"pan\" must be two numbers";
        return false;
    }
    const Value* projection = object.Member("projection");
    if (projection == nullptr || projection->kind != Value::Kind::string ||
        (projection->text != "perspective" && projection->text != "orthographic")) {
        reason = "\"projection\" must be \"perspective\" or \"orthographic\"";
        return false;
    }
    p.orthographic = projection->text == "orthographic";
    // This refuses 0 too, the distance of a camera that has not been initialized.
    if (!(p.distance > 0)) {
        reason = "\"distance\" must be positive";
        return false;
    }
    if (!(p.zNear > 0)) {
        reason = "zNear must be positive";
        return false;
    }
    // Equal distances are refused as well; Camera::Initialize likewise keeps the two apart.
    if (!(p.zFar > p.zNear)) {
        reason = "zFar must be greater than zNear";
        return false;
    }
    return true;
}

} // namespace

// The viewport and the minimum distance are not written, since they belong to the receiving
// camera.
std::string CameraJson::Write(const Camera& camera) {
    const Matrix4& r = camera.GetRotation();
    std::string out = "{\"rotation\": [";
    for (int i = 0; i < 3; ++i) {
        out += i == 0 ? "[" : ", [";
        for (int j = 0; j < 3; ++j) {
            out += (j == 0 ? "" : ", ") + Real(r[i][j]);
        }
        out += "]";
    }
    out +=
        "], \"distance\": " + Real(camera.GetDistance()) + ", \"pan\": [" + Real(camera.GetPanX()) +
        ", " + Real(camera.GetPanY()) +
        "], \"projection\": " + (camera.IsOrthographic() ? "\"orthographic\"" : "\"perspective\"") +
        ", \"zNear\": " + Real(camera.GetZNear()) + ", \"zFar\": " + Real(camera.GetZFar()) + "}";
    return out;
}

std::string CameraJson::WritePicture(const Camera& camera, std::string_view scenePath) {
    // Only the path needs quoting; what Write returns is JSON already and goes in as a nested
    // object.
    return "{\"scene\": " + Quoted(scenePath) + ", \"camera\": " + Write(camera) + "}";
}

bool CameraJson::Read(std::string_view text, Camera& camera, std::string& reason) {
    // Checked before parsing, so the length of the text bounds the work and the memory of the
    // tree.
    if (text.size() > kMaxSize) {
        reason = "the text is too long for a camera";
        return false;
    }
    std::optional<Value> document = Parser(text).Document();
    if (!document || document->kind != Value::Kind::object) {
        reason = "the text is no JSON object";
        return false;
    }
    // Points into document, which must outlive it. A "camera" member that is no object is passed
    // over, and the fields are then sought in the outer object.
    const Value* object = &*document;
    if (const Value* inner = object->Member("camera");
        inner != nullptr && inner->kind == Value::Kind::object) {
        object = inner;
    }
    Matrix4 rotation;
    Placement placement;
    if (!ReadRotation(*object, rotation, reason) || !ReadPlacement(*object, placement, reason)) {
        return false;
    }
    camera.SetRotation(rotation);
    camera.SetDistance(placement.distance);
    camera.SetPan(placement.pan[0], placement.pan[1]);
    camera.SetClippingDistances(placement.zNear, placement.zFar);
    // Must come last: it recomputes the projection, which depends on the clipping distances and,
    // when orthographic, on the distance. The setters before it leave the projection as it was.
    camera.SetOrthographic(placement.orthographic);
    return true;
}
