/*
 * Checks a whole argument list and turns it into a mode, a scene path, an output, settings and
 * camera steps; it also supplies the usage, help and version texts. Parse walks the arguments
 * once: ReadOption splits off a name and its value, and a chain of comparisons stores the result
 * or stops with a one-line reason. Rules that join several options, such as what needs --output,
 * are checked after the walk, so that those options may stand in any order. After a false return
 * the object may hold part of the arguments, so its members count only after true.
 */
#include "app/CommandLine.h"

#include "app/ArgumentReader.h"

#include "scene/SceneField.h"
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

using Read = ArgumentReader;

// Every option but --help, --version and "--", and whether the argument after
// it is its value.
struct Option {
    std::string_view name;
    bool takesValue;
};
// A name added here also needs a branch in Parse, unless ReadStep knows it. The last branch of
// Parse hands ReadStep whatever is left, and ReadStep takes a name it does not know for --params.
constexpr Option kOptions[] = {
    {"--info", false},       {"--output", true}, {"--scale", true},     {"--smooth", false},
    {"--repeat", true},      {"--turn", true},   {"--wheel", true},     {"--params", true},
    {"--initialize", false}, {"--set", true},    {"--view", true},      {"--ortho", false},
    {"--pan", true},         {"--rotate", true}, {"--turntable", true}, {"--camera", true},
    {"--thumbnail", true},   {"--dark", false},  {"--hidden", true},    {"--transparent", false},
    {"--size", true},
};

// Names match whole and in the same case, so "--out" does not stand for --output. The pointer
// leads into the constant table and stays valid.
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
    // The rfind at position 0 is a test for a leading "--"; just such arguments are split at "=".
    // The first "=" counts: "--set=r=2" gives the name "--set" and the value "r=2". "-h=1" is not
    // split and becomes an unknown option as a whole.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    name = arg.substr(0, equals);
    // These three are not in kOptions, so they skip the lookup. They still count as taking no
    // value, which makes "--help=x" an error.
    const bool alone = name == "--help" || name == "-h" || name == "--version";
    const Option* option = alone ? nullptr : FindOption(name);
    if (option == nullptr && !alone) {
        error = "unknown option " + Read::Shown(name);
        return false;
    }
    const bool takesValue = option != nullptr && option->takesValue;
    // "--output=" does carry a value, an empty one; it passes here and is left to the option's own
    // check.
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
        // The next argument is taken whatever it looks like, so "--turn -5,3" works although the
        // value starts with a dash. Moving i here keeps the loop in Parse from reading the value
        // again as an argument.
        value = args[++i];
    }
    return true;
}

} // namespace

// Starting from a fresh object keeps steps and settings of an earlier call out of this one. The
// first wrong argument ends the walk, so error gives one reason even when several are wrong.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    *this = CommandLine();
    // These record that an option was given, which its stored value alone need not tell. --smooth,
    // --dark and --transparent need none, as their members serve as the flag.
    bool info = false;
    bool output = false;
    bool scale = false;
    bool hidden = false;
    bool thumbnail = false;
    bool size = false;
    bool optionsEnded = false;
    // The argument before is a step that --repeat may follow.
    bool afterStep = false;
    // The first of the steps, which a message about steps names when it is
    // one of those after the first four.
    std::string firstStep;
    bool turntableBefore = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Reading the flag also clears it, so it holds for just the argument right after a step.
        // In "--turn 5,0 scene --repeat 3" the file name clears it and --repeat is refused; a
        // second --repeat in a row is refused for the same reason.
        const bool repeatMayFollow = std::exchange(afterStep, false);
        const bool afterTurntable = std::exchange(turntableBefore, false);
        // A lone "-" and an empty argument count as file names; the empty one is refused after the
        // loop. Once "--" has been seen, even "--info" is a file name.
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
            // Help and version must come last, but may follow other valid options. The return
            // skips the checks after the loop, so "--dark --help" prints help and does not ask for
            // --output.
            if (i + 1 < args.size()) {
                error = "nothing may follow " + name + ", not even " + Read::Shown(args[i + 1]);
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
            // The name is read before it is stored, and the format found in it decides the checks
            // of --transparent and --thumbnail after the loop.
            if (!m_output.Parse(value, error)) {
                return false;
            }
            m_outputPath = value;
        } else if (name == "--scale") {
            if (!once(scale)) {
                return false;
            }
            const std::optional<double> ratio = Read::ReadReal(value);
            // Both ends are allowed, and the negated range refuses NaN as well. The message and
            // the help text spell the ends out, so they must change together with kMinRatio and
            // kMaxRatio.
            if (!ratio || !(*ratio >= PixelScale::kMinRatio && *ratio <= PixelScale::kMaxRatio)) {
                error = "--scale wants a device pixel ratio from 0.5 to 8, not \"" +
                        Read::Shown(value) + "\"";
                return false;
            }
            m_scale = *ratio;
        } else if (name == "--smooth") {
            if (!once(m_smooth)) {
                return false;
            }
        } else if (name == "--hidden") {
            if (!once(hidden)) {
                return false;
            }
            if (value != "dim" && value != "hide") {
                error = "--hidden wants dim or hide, not \"" + Read::Shown(value) + "\"";
                return false;
            }
            m_hiddenLines = value == "dim" ? HiddenLineMode::dim : HiddenLineMode::hide;
        } else if (name == "--transparent") {
            if (!once(m_transparent)) {
                return false;
            }
        } else if (name == "--size") {
            if (!once(size)) {
                return false;
            }
            // The picture size of the scene's numbers, with the loader's checks.
            const std::size_t comma = value.find(',');
            // "640,480" is cut into "640" and "480". Without a comma the height stays empty, and
            // "640,480,2" leaves "480,2" for the height, which is no whole number; both end in the
            // message below.
            const std::optional<int> width =
                Read::ReadInt(std::string_view(value).substr(0, comma));
            const std::optional<int> height =
                comma == std::string::npos
                    ? std::nullopt
                    : Read::ReadInt(std::string_view(value).substr(comma + 1));
            if (!width || !height) {
                error = "--size wants two whole numbers of pixels, W,H, not \"" +
                        Read::Shown(value) + "\"";
                return false;
            }
            // The size joins the list that --set fills, in the order given, so m_settings is not
            // empty after --size alone.
            m_settings.push_back({SceneField::kWidth, static_cast<double>(*width)});
            m_settings.push_back({SceneField::kHeight, static_cast<double>(*height)});
        } else if (name == "--dark") {
            if (!once(m_dark)) {
                return false;
            }
        } else if (name == "--thumbnail") {
            if (!once(thumbnail)) {
                return false;
            }
            const std::optional<int> box = Read::ReadInt(value);
            if (!box || *box < 1 || *box > kMaxThumbnail) {
                error = "--thumbnail wants a size in pixels from 1 to " +
                        std::to_string(kMaxThumbnail) + ", not \"" + Read::Shown(value) + "\"";
                return false;
            }
            m_thumbnail = *box;
        } else if (name == "--repeat") {
            // The flag of the turntable serves just to choose the message; either way --repeat is
            // refused.
            if (!repeatMayFollow) {
                error = afterTurntable
                            ? "--repeat cannot follow --turntable, which makes its frames itself"
                            : "--repeat must follow a camera step (--turn, --wheel, --params or "
                              "--initialize)";
                return false;
            }
            const std::optional<int> times = Read::ReadInt(value);
            if (!times || *times < 1 || *times > kMaxSteps) {
                error = "--repeat wants a whole number of times from 1 to " +
                        std::to_string(kMaxSteps) + ", not \"" + Read::Shown(value) + "\"";
                return false;
            }
            // There is a last step here, because repeatMayFollow is set just after one was added.
            // The count is written into that step and no copies are made: "--turn 5,0 --repeat 3"
            // stays one step with times 3.
            m_steps.back().times = *times;
        } else if (name == "--set") {
            if (!SceneSetting::Parse(value, m_settings, error)) {
                // The reason can quote the argument, so it is escaped as a whole before it is
                // shown.
                error = Read::Shown(error);
                return false;
            }
        } else if (name == "--initialize") {
            // A CameraStep left at its defaults is the initialize step, so no kind is set.
            m_steps.push_back(CameraStep{});
            afterStep = true;
        } else if (name == "--ortho") {
            CameraStep step;
            step.kind = CameraStep::Kind::ortho;
            m_steps.push_back(step);
            afterStep = true;
        } else {
            // Every option that is no step has had its branch above, so name is a step with a
            // value here, and ReadStep fills error when the value will not do.
            std::optional<CameraStep> step = Read::ReadStep(name, value, error);
            if (!step) {
                return false;
            }
            m_steps.push_back(*step);
            // A turntable makes its frames itself.
            afterStep = step->kind != CameraStep::Kind::turntable;
            turntableBefore = !afterStep;
        }
        // The name is taken while the list holds its first step. The test for empty keeps a later
        // option from replacing it: in "--pan 1,2 --dark" there is still one step when --dark is
        // read.
        if (firstStep.empty() && m_steps.size() == 1) {
            firstStep = name;
        }
    }

    // Counted after the loop, since --repeat changes a step already stored. The sum is 64 bits
    // wide because many steps, each near the limit, could exceed an int.
    std::int64_t applied = 0;
    for (const CameraStep& step : m_steps) {
        applied += step.times;
    }
    if (applied > kMaxSteps) {
        error =
            "more than " + std::to_string(kMaxSteps) + " camera steps in all, --repeat included";
        return false;
    }

    // From here on the order of the checks decides which message appears when several rules are
    // broken, and later checks rely on earlier ones having passed.
    if (info && output) {
        error = "--info and --output cannot be combined";
        return false;
    }
    if (!m_steps.empty() && !output) {
        // firstStep is the first step in the order typed, so "--pan 1,2 --turn 3,4" names --pan,
        // while the older steps share one general message.
        error = Read::IsViewStep(firstStep)
                    ? firstStep + " is a camera step and needs --output"
                    : "camera steps (--turn, --wheel, --params, --initialize) need --output";
        return false;
    }
    if ((scale || m_smooth || m_dark || thumbnail || hidden) && !output) {
        // The option named is the first in this fixed order, not the first one typed: "--thumbnail
        // 64 --dark" without an output names --dark.
        error = std::string(scale      ? "--scale"
                            : m_smooth ? "--smooth"
                            : m_dark   ? "--dark"
                            : hidden   ? "--hidden"
                                       : "--thumbnail") +
                " needs --output";
        return false;
    }
    if (m_transparent && !output) {
        error = "--transparent needs --output";
        return false;
    }
    // The format is asked for just after the check above made sure that there is an output.
    if (m_transparent && !m_output.GetFormat().transparency) {
        error = "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM have no transparency";
        return false;
    }
    // This must stay before the check of m_settings: --size fills that list too, and would
    // otherwise be reported as --set.
    if (size && !info && !output) {
        error = "--size needs --info or --output";
        return false;
    }
    // A thumbnail without an output was refused above, so m_output holds a parsed name here.
    if (thumbnail && m_output.GetFormat().IsVector()) {
        error =
            "--thumbnail makes a raster picture, not an " + std::string(m_output.GetFormat().name);
        return false;
    }
    if (!m_settings.empty() && !info && !output) {
        error = "--set needs --info or --output";
        return false;
    }
    if (files.size() > 1) {
        error = "more than one scene file: " + Read::Shown(files[0]) + ", " + Read::Shown(files[1]);
        return false;
    }
    // Just the window can do without a scene; it then opens with none loaded.
    if ((info || output) && files.empty()) {
        error = std::string(info ? "--info" : "--output") + " needs a scene file";
        return false;
    }
    // An empty argument counts as a file, so it passes the check above and is refused here, for
    // the window too.
    if (!files.empty() && files[0].empty()) {
        error = "the scene file name is empty";
        return false;
    }
    // Both flags cannot be set here, so the order of the two tests does not matter; with neither,
    // the window opens.
    m_mode = info ? Mode::info : output ? Mode::output : Mode::window;
    m_scenePath = files.empty() ? std::string() : files[0];
    return true;
}

// Help begins with this text, so the list of forms is kept in one place. It ends in a line break,
// on which the blank line in Help depends.
std::string CommandLine::Usage() {
    return "Usage: oskelt [FILE]\n"
           "       oskelt --info [--set NAME=VALUE] ... SCENE\n"
           "       oskelt --output OUT.png [--set NAME=VALUE] [--scale S] [--smooth]\n"
           "              [--dark] [--thumbnail N] [--hidden dim|hide] [--transparent]\n"
           "              [--size W,H]\n"
           "              [--turn DX,DY] [--wheel NOTCHES] [--params R,D,ZNEAR,ZFAR]\n"
           "              [--initialize] [--view VIEW] [--ortho] [--pan DX,DY]\n"
           "              [--rotate AXIS,DEGREES] [--turntable N] [--camera FILE]\n"
           "              [--repeat N] ... SCENE\n"
           "       oskelt --help | -h | --version\n";
}

// Of the limits named in this text, just the number of steps comes from its constant. The scale
// range, the view names and the names for --set are typed out and must follow changes in the code
// that reads them.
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
           "  --hidden dim|hide         dim the parts of lines that a superquadric hides, or\n"
           "                            leave them out, as View > Hidden Lines does (dashed\n"
           "                            in an SVG picture)\n"
           "  --dark                    draw as a window of a dark desktop shows the scene\n"
           "  --thumbnail N             shrink or enlarge the picture to fit N x N pixels\n"
           "  --transparent             a background of alpha 0 (PNG) or none (SVG)\n"
           "  --size W,H                a picture of W x H pixels, whatever the file says\n"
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
           "  --view VIEW               camera step: View > Standard Views, VIEW one of\n"
           "                            front, back, left, right, top, bottom, iso\n"
           "  --ortho                   camera step: View > Orthographic (on, or off again)\n"
           "  --pan DX,DY               camera step: drag the middle mouse button DX,DY\n"
           "                            pixels\n"
           "  --rotate AXIS,DEGREES     camera step: turn the scene about the camera's x, y\n"
           "                            or z axis by DEGREES, as a drag turns it\n"
           "  --turntable N             N frames of one whole turn about the vertical axis:\n"
           "                            N - 1 steps, step k the start turned by 360k/N\n"
           "  --camera FILE             camera step: Edit > Paste Camera with the camera in\n"
           "                            FILE (its JSON, or a PNG the program wrote; - reads\n"
           "                            standard input)\n"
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
    // The std::string comes first because two string literals cannot be joined with +.
    return std::string("oskelt ") + OSKELT_VERSION;
}
