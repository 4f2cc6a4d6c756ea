/*
 * Turns the text of one option's value into a number or a camera step. The step readers that take
 * a value split or convert it and check the result, so the caller gets either a filled CameraStep
 * or an empty optional with a one-line reason in error. Numbers go through ReadReal and ReadInt,
 * and StepOf gives each step its kind while the fields that kind does not use stay at their
 * defaults. Nothing is kept between calls; the table of options points at the step readers, and
 * CommandLineOptions::ReadStep stores what they return.
 */
#include "app/cli/ArgumentReader.h"

#include "app/cli/CommandLine.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/core/NumberReader.h"
#include "scene/SceneSetting.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// A value as messages quote it.
std::string Quoted(std::string_view value) {
    // Appended, not concatenated: GCC 12 at -O3 warns falsely of an overlap in "\"" + s.
    std::string shown = "\"";
    shown += ArgumentReader::Shown(value);
    shown += '"';
    return shown;
}

CameraStep StepOf(CameraStep::Kind kind) {
    CameraStep step;
    step.kind = kind;
    return step;
}

// Two whole numbers of pixels, DX,DY.
std::optional<CameraStep> ReadDrag(CameraStep::Kind kind, std::string_view option,
                                   std::string_view value, std::string& error) {
    // Unless the split gives exactly two parts, dx and dy stay empty, so a wrong count and a part
    // that is no whole number end in the same message.
    const std::vector<std::string_view> parts = SceneSetting::SplitAtCommas(value);
    std::optional<int> dx;
    std::optional<int> dy;
    if (parts.size() == 2) {
        dx = ArgumentReader::ReadInt(parts[0]);
        dy = ArgumentReader::ReadInt(parts[1]);
    }
    if (!dx || !dy) {
        error =
            std::string(option) + " wants two whole numbers of pixels, DX,DY, not " + Quoted(value);
        return std::nullopt;
    }
    CameraStep step = StepOf(kind);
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

std::optional<CameraStep> ArgumentReader::ReadTurn(std::string_view value, std::string& error) {
    return ReadDrag(CameraStep::Kind::turn, "--turn", value, error);
}

std::optional<CameraStep> ArgumentReader::ReadPan(std::string_view value, std::string& error) {
    return ReadDrag(CameraStep::Kind::pan, "--pan", value, error);
}

std::optional<CameraStep> ArgumentReader::ReadWheel(std::string_view value, std::string& error) {
    const std::optional<double> notches = ReadReal(value);
    // The wheel delta of one message is an int.
    constexpr double limit = std::numeric_limits<int>::max() / double{WHEEL_DELTA};
    // Written as !(x <= limit) so that a NaN, which compares false with everything, is refused
    // too. With the 120 that Windows gives WHEEL_DELTA, the limit is about 17895697 notches either
    // way.
    if (!notches || !(std::abs(*notches) <= limit)) {
        error = "--wheel wants a number of notches, not " + Quoted(value);
        return std::nullopt;
    }
    CameraStep step = StepOf(CameraStep::Kind::wheel);
    // Rounded to the nearest delta, not cut: at 120 a notch, 0.33 notches give 39.6 and so 40. The
    // check above keeps the product within an int, which the cast needs.
    step.zDelta = static_cast<int>(std::lround(*notches * WHEEL_DELTA));
    return step;
}

std::optional<CameraStep> ArgumentReader::ReadParams(std::string_view value, std::string& error) {
    const std::vector<std::string_view> parts = SceneSetting::SplitAtCommas(value);
    // The four stay empty when the count of parts is wrong, so the one test below covers both a
    // wrong count and a bad number.
    std::optional<double> v[4];
    if (parts.size() == 4) {
        for (int i = 0; i < 4; ++i) {
            v[i] = ReadReal(parts[static_cast<std::size_t>(i)]);
        }
    }
    if (!v[0] || !v[1] || !v[2] || !v[3]) {
        error = "--params wants four numbers, R,D,ZNEAR,ZFAR, not " + Quoted(value);
        return std::nullopt;
    }
    // The Parameters dialog refuses these; so does the command line.
    if (!(*v[2] > 0)) {
        error = "--params: zNear must be positive";
        return std::nullopt;
    }
    // zNear is known to be positive here, so this makes zFar positive as well. Equal values are
    // refused, and so is a NaN, because the comparison is negated.
    if (!(*v[3] > *v[2])) {
        error = "--params: zFar must be greater than zNear";
        return std::nullopt;
    }
    CameraStep step = StepOf(CameraStep::Kind::params);
    step.r = *v[0];
    step.d = *v[1];
    step.zNear = *v[2];
    step.zFar = *v[3];
    return step;
}

// Cannot fail. The unused parameters are there because the table holds the step readers through
// one function pointer type, CommandLineOption::step.
std::optional<CameraStep> ArgumentReader::ReadInitialize(std::string_view, std::string&) {
    return StepOf(CameraStep::Kind::initialize);
}

std::optional<CameraStep> ArgumentReader::ReadOrtho(std::string_view, std::string&) {
    return StepOf(CameraStep::Kind::ortho);
}

std::optional<CameraStep> ArgumentReader::ReadView(std::string_view value, std::string& error) {
    const std::optional<StandardView> view = StandardViewNamed(value);
    if (!view) {
        // The names are spelled out here and not taken from StandardViewNamed, so a change to the
        // views has to be made in this message too.
        error = "--view wants front, back, left, right, top, bottom or iso, not " + Quoted(value);
        return std::nullopt;
    }
    CameraStep step = StepOf(CameraStep::Kind::view);
    step.view = *view;
    return step;
}

std::optional<CameraStep> ArgumentReader::ReadRotate(std::string_view value, std::string& error) {
    const std::vector<std::string_view> parts = SceneSetting::SplitAtCommas(value);
    const std::string_view axes = "xyz";
    CameraStep step = StepOf(CameraStep::Kind::rotate);
    std::optional<double> degrees;
    // The length is tested before parts[0][0] is read, since an empty part has no first character.
    // The letter's place in "xyz" is the axis number: "y,90" gives axis 1 and 90 degrees.
    if (parts.size() == 2 && parts[0].size() == 1 && axes.find(parts[0][0]) != axes.npos) {
        step.axis = static_cast<int>(axes.find(parts[0][0]));
        degrees = ReadReal(parts[1]);
    }
    // degrees is still empty when the axis was wrong; an infinite or NaN angle is refused
    // separately.
    if (!degrees || !std::isfinite(*degrees)) {
        error =
            "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not " + Quoted(value);
        return std::nullopt;
    }
    step.degrees = *degrees;
    return step;
}

std::optional<CameraStep> ArgumentReader::ReadTurntable(std::string_view value,
                                                        std::string& error) {
    const std::optional<int> frames = ReadInt(value);
    if (!frames || *frames < 1 || *frames > CommandLine::kMaxSteps) {
        error = "--turntable wants a whole number of frames from 1 to " +
                std::to_string(CommandLine::kMaxSteps) + ", not " + Quoted(value);
        return std::nullopt;
    }
    CameraStep step = StepOf(CameraStep::Kind::turntable);
    step.frames = *frames;
    // The start is itself the first frame, so 36 frames take 35 steps. CheckSteps adds this
    // number, not frames, to its sum.
    step.times = *frames - 1;
    return step;
}

std::optional<CameraStep> ArgumentReader::ReadCamera(std::string_view value, std::string& error) {
    // "--camera=" and an empty argument both arrive here as an empty value. Any other text, "-"
    // included, is only stored; nothing is opened at this point.
    if (value.empty()) {
        error = "--camera needs a file name, or - for standard input";
        return std::nullopt;
    }
    CameraStep step = StepOf(CameraStep::Kind::camera);
    step.file = std::string(value);
    return step;
}
