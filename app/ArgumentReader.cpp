/*
 * Turns one option's text into a number or a CameraStep, and writes a one-line reason into error
 * when it cannot. ReadStep is the way in for steps: it passes the names IsViewStep accepts to
 * ReadViewStep and reads --turn, --wheel and --params itself. Both compare the name in turn and
 * take the last option without a test, so a name no test matches is read as --pan or --params.
 * Callers must therefore pass a step name that takes a value; CommandLine::Parse handles --ortho
 * and --initialize before it comes here. Nothing is kept between calls.
 */
#include "app/ArgumentReader.h"

#include "app/CommandLine.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/core/NumberReader.h"
#include "scene/SceneSetting.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// The step of --view, --pan, --rotate or --turntable with its value, or a
// reason in error.
std::optional<CameraStep> ReadViewStep(std::string_view arg, std::string_view value,
                                       std::string& error) {
    CameraStep step;
    // Appended, not concatenated: GCC 12 at -O3 warns falsely of an overlap in "\"" + s.
    std::string shown = "\"";
    shown += ArgumentReader::Shown(value);
    shown += '"';
    const std::vector<std::string_view> parts = SceneSetting::SplitAtCommas(value);
    if (arg == "--view") {
        step.kind = CameraStep::Kind::view;
        const std::optional<StandardView> view = StandardViewNamed(value);
        if (!view) {
            error = "--view wants front, back, left, right, top, bottom or iso, not " + shown;
            return std::nullopt;
        }
        step.view = *view;
        return step;
    }
    if (arg == "--rotate") {
        step.kind = CameraStep::Kind::rotate;
        const std::string_view axes = "xyz";
        std::optional<double> degrees;
        // The length is tested before the first character is read. "y,90" gives axis 1 and 90
        // degrees; "xy,90" and "90" leave degrees empty and end in the message below.
        if (parts.size() == 2 && parts[0].size() == 1 && axes.find(parts[0][0]) != axes.npos) {
            step.axis = static_cast<int>(axes.find(parts[0][0]));
            degrees = ArgumentReader::ReadReal(parts[1]);
        }
        if (!degrees || !std::isfinite(*degrees)) {
            error = "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not " + shown;
            return std::nullopt;
        }
        step.degrees = *degrees;
        return step;
    }
    if (arg == "--camera") {
        step.kind = CameraStep::Kind::camera;
        // Just an empty name is refused here; the file is not opened while the arguments are read.
        if (value.empty()) {
            error = "--camera needs a file name, or - for standard input";
            return std::nullopt;
        }
        step.file = std::string(value);
        return step;
    }
    if (arg == "--turntable") {
        step.kind = CameraStep::Kind::turntable;
        const std::optional<int> frames = ArgumentReader::ReadInt(value);
        if (!frames || *frames < 1 || *frames > CommandLine::kMaxSteps) {
            error = "--turntable wants a whole number of frames from 1 to " +
                    std::to_string(CommandLine::kMaxSteps) + ", not " + shown;
            return std::nullopt;
        }
        step.frames = *frames;
        // The first frame shows the start, so N frames need N - 1 steps: 36 frames give times 35,
        // and a single frame gives 0.
        step.times = *frames - 1;
        return step;
    }
    // --pan
    step.kind = CameraStep::Kind::pan;
    std::optional<int> dx;
    std::optional<int> dy;
    // With one part or three, both numbers stay empty, so a wrong count and an unreadable number
    // share one message.
    if (parts.size() == 2) {
        dx = ArgumentReader::ReadInt(parts[0]);
        dy = ArgumentReader::ReadInt(parts[1]);
    }
    if (!dx || !dy) {
        error = "--pan wants two whole numbers of pixels, DX,DY, not " + shown;
        return std::nullopt;
    }
    step.dx = *dx;
    step.dy = *dy;
    return step;
}

} // namespace

std::string ArgumentReader::Shown(std::string_view text) {
    return CString::FromUtf8(std::string(text)).ToUtf8();
}

std::optional<double> ArgumentReader::ReadReal(std::string_view text) {
    // Read as the scene file and the Parameters dialog read a number; only
    // white space before it and text after it, which they skip and ignore,
    // make an argument no number here.
    return NumberReader::ReadWholeReal(text);
}

std::optional<int> ArgumentReader::ReadInt(std::string_view text) {
    return NumberReader::ReadWholeInt(text);
}

bool ArgumentReader::IsViewStep(std::string_view arg) {
    // This list decides both which function reads a step and how CommandLine::Parse words its
    // message about a missing --output, so a new step option affects both.
    return arg == "--view" || arg == "--ortho" || arg == "--pan" || arg == "--rotate" ||
           arg == "--turntable" || arg == "--camera";
}

std::optional<CameraStep> ArgumentReader::ReadStep(std::string_view arg, std::string_view value,
                                                   std::string& error) {
    // The view steps leave here, so the tests below see just the older options.
    if (IsViewStep(arg)) {
        return ReadViewStep(arg, value, error);
    }
    CameraStep step;
    const std::vector<std::string_view> parts = SceneSetting::SplitAtCommas(value);
    if (arg == "--turn") {
        step.kind = CameraStep::Kind::turn;
        std::optional<int> dx;
        std::optional<int> dy;
        if (parts.size() == 2) {
            dx = ArgumentReader::ReadInt(parts[0]);
            dy = ArgumentReader::ReadInt(parts[1]);
        }
        if (!dx || !dy) {
            error = "--turn wants two whole numbers of pixels, DX,DY, not \"" +
                    ArgumentReader::Shown(value) + "\"";
            return std::nullopt;
        }
        step.dx = *dx;
        step.dy = *dy;
        return step;
    }
    if (arg == "--wheel") {
        step.kind = CameraStep::Kind::wheel;
        const std::optional<double> notches = ArgumentReader::ReadReal(value);
        // The wheel delta of one message is an int.
        constexpr double limit = std::numeric_limits<int>::max() / double{WHEEL_DELTA};
        // The negated comparison also refuses NaN, which compares false with everything. The limit
        // keeps the product below within an int, so the cast cannot overflow.
        if (!notches || !(std::abs(*notches) <= limit)) {
            error =
                "--wheel wants a number of notches, not \"" + ArgumentReader::Shown(value) + "\"";
            return std::nullopt;
        }
        // Fractions of a notch are kept as far as whole delta units allow: with WHEEL_DELTA at
        // 120, 1.5 notches become 180.
        step.zDelta = static_cast<int>(std::lround(*notches * WHEEL_DELTA));
        return step;
    }
    // --params
    step.kind = CameraStep::Kind::params;
    // Filled in the order R, D, ZNEAR, ZFAR, and left empty unless there are exactly four parts.
    std::optional<double> v[4];
    if (parts.size() == 4) {
        for (int i = 0; i < 4; ++i) {
            v[i] = ArgumentReader::ReadReal(parts[static_cast<std::size_t>(i)]);
        }
    }
    if (!v[0] || !v[1] || !v[2] || !v[3]) {
        error = "--params wants four numbers, R,D,ZNEAR,ZFAR, not \"" +
                ArgumentReader::Shown(value) + "\"";
        return std::nullopt;
    }
    // The Parameters dialog refuses these; so does the command line.
    if (!(*v[2] > 0)) {
        error = "--params: zNear must be positive";
        return std::nullopt;
    }
    if (!(*v[3] > *v[2])) {
        error = "--params: zFar must be greater than zNear";
        return std::nullopt;
    }
    step.r = *v[0];
    step.d = *v[1];
    step.zNear = *v[2];
    step.zFar = *v[3];
    return step;
}
