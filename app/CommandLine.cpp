#include "app/CommandLine.h"

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/core/NumberReader.h"
#include "view/PixelScale.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#ifndef OSKELT_VERSION
#error "OSKELT_VERSION is defined by the build"
#endif

namespace {

// A file name as a message shows it: bytes that are not UTF-8 escaped.
std::string Shown(const std::string& name) {
    return CString::FromUtf8(name).ToUtf8();
}

// A number that fills the whole text, read as the scene file and the
// Parameters dialog read one (NumberReader); only white space before it and
// text after it, which they skip and ignore, make an argument no number here.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    std::wstring wide;
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            return std::nullopt;
        }
        wide.push_back(static_cast<wchar_t>(ch));
    }
    std::size_t length = 0;
    T value{};
    NumberReader::Result result = NumberReader::mismatch;
    if constexpr (std::is_same_v<T, int>) {
        result = NumberReader::ReadInt(wide, length, value);
    } else {
        result = NumberReader::ReadReal(wide, length, value);
    }
    if (result != NumberReader::matched || length != wide.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseReal(std::string_view text) {
    return ParseWhole<double>(text);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

// Every option but --help, --version and "--", and whether the argument after
// it is its value.
struct Option {
    std::string_view name;
    bool takesValue;
};
constexpr Option kOptions[] = {
    {"--info", false},       {"--output", true}, {"--scale", true}, {"--smooth", false},
    {"--repeat", true},      {"--turn", true},   {"--wheel", true}, {"--params", true},
    {"--initialize", false}, {"--set", true},
};

const Option* FindOption(std::string_view arg) {
    for (const Option& option : kOptions) {
        if (option.name == arg) {
            return &option;
        }
    }
    return nullptr;
}

// The option of args[i] and its value: "--name=value", or "--name" and the
// argument after it, which i then moves to. --help, -h and --version take
// none. False, with a reason in error, for an unknown option or a value
// missing or given where none is taken.
bool ReadOption(const std::vector<std::string>& args, std::size_t& i, std::string& name,
                std::string& value, std::string& error) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    name = arg.substr(0, equals);
    const bool alone = name == "--help" || name == "-h" || name == "--version";
    const Option* option = alone ? nullptr : FindOption(name);
    if (option == nullptr && !alone) {
        error = "unknown option " + Shown(name);
        return false;
    }
    const bool takesValue = option != nullptr && option->takesValue;
    if (equals != std::string::npos) {
        if (!takesValue) {
            error = name + " takes no value";
            return false;
        }
        value = arg.substr(equals + 1);
    } else if (takesValue) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        value = args[++i];
    }
    return true;
}

// The step of option arg with its value, or a reason in error.
std::optional<CameraStep> ParseStep(std::string_view arg, std::string_view value,
                                    std::string& error) {
    CameraStep step;
    const std::vector<std::string_view> parts = SplitAtCommas(value);
    if (arg == "--turn") {
        step.kind = CameraStep::Kind::turn;
        std::optional<int> dx;
        std::optional<int> dy;
        if (parts.size() == 2) {
            dx = ParseInt(parts[0]);
            dy = ParseInt(parts[1]);
        }
        if (!dx || !dy) {
            error = "--turn wants two whole numbers of pixels, DX,DY, not \"" +
                    Shown(std::string(value)) + "\"";
            return std::nullopt;
        }
        step.dx = *dx;
        step.dy = *dy;
        return step;
    }
    if (arg == "--wheel") {
        step.kind = CameraStep::Kind::wheel;
        const std::optional<double> notches = ParseReal(value);
        // The wheel delta of one message is an int.
        constexpr double limit = std::numeric_limits<int>::max() / double{WHEEL_DELTA};
        if (!notches || !(std::abs(*notches) <= limit)) {
            error = "--wheel wants a number of notches, not \"" + Shown(std::string(value)) + "\"";
            return std::nullopt;
        }
        step.zDelta = static_cast<int>(std::lround(*notches * WHEEL_DELTA));
        return step;
    }
    // --params
    step.kind = CameraStep::Kind::params;
    std::optional<double> v[4];
    if (parts.size() == 4) {
        for (int i = 0; i < 4; ++i) {
            v[i] = ParseReal(parts[static_cast<std::size_t>(i)]);
        }
    }
    if (!v[0] || !v[1] || !v[2] || !v[3]) {
        error = "--params wants four numbers, R,D,ZNEAR,ZFAR, not \"" + Shown(std::string(value)) +
                "\"";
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

} // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    *this = CommandLine();
    bool info = false;
    bool output = false;
    bool scale = false;
    bool optionsEnded = false;
    // The argument before is a step that --repeat may follow.
    bool afterStep = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool repeatMayFollow = std::exchange(afterStep, false);
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name;
        std::string value;
        if (!ReadOption(args, i, name, value, error)) {
            return false;
        }
        if (name == "--help" || name == "-h" || name == "--version") {
            if (i + 1 < args.size()) {
                error = "nothing may follow " + name + ", not even " + Shown(args[i + 1]);
                return false;
            }
            m_mode = name == "--version" ? Mode::version : Mode::help;
            return true;
        }
        // Marks an option that may be given once as given.
        const auto once = [&](bool& given) {
            if (given) {
                error = name + " is given twice";
                return false;
            }
            given = true;
            return true;
        };
        if (name == "--info") {
            if (!once(info)) {
                return false;
            }
        } else if (name == "--output") {
            if (!once(output)) {
                return false;
            }
            if (value.empty()) {
                error = "--output needs a file name";
                return false;
            }
            if (!m_output.Parse(value, error)) {
                return false;
            }
            m_outputPath = value;
        } else if (name == "--scale") {
            if (!once(scale)) {
                return false;
            }
            const std::optional<double> ratio = ParseReal(value);
            if (!ratio || !(*ratio >= PixelScale::kMinRatio && *ratio <= PixelScale::kMaxRatio)) {
                error = "--scale wants a device pixel ratio from 0.5 to 8, not \"" + Shown(value) +
                        "\"";
                return false;
            }
            m_scale = *ratio;
        } else if (name == "--smooth") {
            if (!once(m_smooth)) {
                return false;
            }
        } else if (name == "--repeat") {
            if (!repeatMayFollow) {
                error = "--repeat must follow a camera step (--turn, --wheel, --params or "
                        "--initialize)";
                return false;
            }
            const std::optional<int> times = ParseInt(value);
            if (!times || *times < 1 || *times > kMaxSteps) {
                error = "--repeat wants a whole number of times from 1 to " +
                        std::to_string(kMaxSteps) + ", not \"" + Shown(value) + "\"";
                return false;
            }
            m_steps.back().times = *times;
        } else if (name == "--set") {
            if (!SceneSetting::Parse(value, m_settings, error)) {
                error = Shown(error);
                return false;
            }
        } else if (name == "--initialize") {
            m_steps.push_back(CameraStep{});
            afterStep = true;
        } else {
            std::optional<CameraStep> step = ParseStep(name, value, error);
            if (!step) {
                return false;
            }
            m_steps.push_back(*step);
            afterStep = true;
        }
    }

    std::int64_t applied = 0;
    for (const CameraStep& step : m_steps) {
        applied += step.times;
    }
    if (applied > kMaxSteps) {
        error =
            "more than " + std::to_string(kMaxSteps) + " camera steps in all, --repeat included";
        return false;
    }

    if (info && output) {
        error = "--info and --output cannot be combined";
        return false;
    }
    if (!m_steps.empty() && !output) {
        error = "camera steps (--turn, --wheel, --params, --initialize) need --output";
        return false;
    }
    if ((scale || m_smooth) && !output) {
        error = std::string(scale ? "--scale" : "--smooth") + " needs --output";
        return false;
    }
    if (!m_settings.empty() && !info && !output) {
        error = "--set needs --info or --output";
        return false;
    }
    if (files.size() > 1) {
        error = "more than one scene file: " + Shown(files[0]) + ", " + Shown(files[1]);
        return false;
    }
    if ((info || output) && files.empty()) {
        error = std::string(info ? "--info" : "--output") + " needs a scene file";
        return false;
    }
    if (!files.empty() && files[0].empty()) {
        error = "the scene file name is empty";
        return false;
    }
    m_mode = info ? Mode::info : output ? Mode::output : Mode::window;
    m_scenePath = files.empty() ? std::string() : files[0];
    return true;
}

std::string CommandLine::Usage() {
    return "Usage: oskelt [FILE]\n"
           "       oskelt --info [--set NAME=VALUE] ... SCENE\n"
           "       oskelt --output OUT.png [--set NAME=VALUE] [--scale S] [--smooth]\n"
           "              [--turn DX,DY] [--wheel NOTCHES] [--params R,D,ZNEAR,ZFAR]\n"
           "              [--initialize] [--repeat N] ... SCENE\n"
           "       oskelt --help | -h | --version\n";
}

std::string CommandLine::Help() {
    return Usage() +
           "\n"
           "Views a scene of three superquadrics as wireframes in perspective. Without an\n"
           "option it opens the viewer window, with FILE loaded when one is given.\n"
           "\n"
           "Options:\n"
           "  --info SCENE              load SCENE and print what it holds as JSON\n"
           "  --output OUT.png          draw SCENE as the window would, into OUT.png\n"
           "                            (.bmp, .ppm, .jpg: that format; .svg: the same\n"
           "                            picture as vector lines; other names: PNG)\n"
           "  --output OUT-%03d.png     write frames, one before the first step and one\n"
           "                            after each; %d or %0Nd is the frame number, %% a %\n"
           "  --scale S                 draw as a screen of device pixel ratio S shows the\n"
           "                            window (0.5 to 8; 2 gives a picture twice the size)\n"
           "  --smooth                  draw antialiased lines, as View > Smooth Lines does\n"
           "  --set NAME=VALUE          change a number of SCENE before it is drawn or\n"
           "                            printed, with the checks of a file: width, height,\n"
           "                            r, d, Q.e1, Q.e2, Q.sx, Q.sy, Q.sz, Q.meridians,\n"
           "                            Q.parallels, Q.subdivision (Q = 1, 2, 3), or\n"
           "                            picture=W,H and Q.scale=X,Y,Z\n"
           "  --turn DX,DY              camera step: drag the left mouse button DX,DY pixels\n"
           "  --wheel NOTCHES           camera step: turn the mouse wheel NOTCHES notches\n"
           "  --params R,D,ZNEAR,ZFAR   camera step: confirm the Parameters dialog with\n"
           "                            these values\n"
           "  --initialize              camera step: View > Initialize\n"
           "  --repeat N                apply the camera step before it N times in all\n"
           "  -h, --help                print this help and exit\n"
           "  --version                 print the version and exit\n"
           "\n"
           "Camera steps go with --output and are applied in the order given, at most " +
           std::to_string(kMaxSteps) +
           "\n"
           "in all. An option's value may also follow it after \"=\" (--scale=2).\n"
           "Exit status: 0 on success, 1 when the scene cannot be loaded or a file\n"
           "cannot be written, 2 for bad arguments (among them an output that is no regular\n"
           "file or is the scene, checked for every frame before anything is drawn).\n";
}

std::string CommandLine::Version() {
    return std::string("oskelt ") + OSKELT_VERSION;
}
