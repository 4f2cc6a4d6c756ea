/*
 * Holds the table of the program's options and the readers its rows point at. Find turns an
 * argument into its row, and the parser calls the row's read, which checks the value and writes it
 * into the private members of CommandLine. Camera steps share ReadStep, which leaves the
 * conversion to the row's step function and appends the result to the list of steps. A reader sees
 * only the arguments before it, so rules between options are left to the checks CommandLine makes
 * at the end; --repeat is the one that looks back, through m_before.
 */
#include "app/cli/CommandLineOptions.h"

#include "app/cli/ArgumentReader.h"
#include "app/cli/CommandLine.h"
#include "scene/SceneField.h"
#include "view/PixelScale.h"

#include <optional>
#include <string>

using Synopsis = CommandLineOption::Synopsis;
using Needs = CommandLineOption::Needs;
using Read = ArgumentReader;
using Row = CommandLineOption;

// The order of the rows is the order of --help, of the words within each group of the usage, of
// the steps listed in messages, and of the checks for a missing --output. A field left out takes
// its default: no value, may be repeated, shown with the drawing options, needs nothing. A row
// with a step function must also have ReadStep as its reader, or its step would be checked by
// nobody and never stored. The initialisers have to follow the order in which CommandLineOption
// declares its fields.
const CommandLineOption CommandLineOptions::kOptions[] = {
    {.name = "--info",
     .placeholder = "SCENE",
     .once = true,
     .synopsis = Synopsis::mode,
     .help = "load SCENE and print what it holds as JSON"},
    {.name = "--output",
     .placeholder = "OUT.png",
     .value = true,
     .once = true,
     .synopsis = Synopsis::mode,
     .help = "draw SCENE as the window would, into OUT.png\n({formats})",
     .otherPlaceholder = "OUT-%03d.png",
     .otherHelp = "write frames, one before the first step and one after each; %d or %0Nd is "
                  "the frame number, %% a %",
     .read = &CommandLineOptions::ReadOutput},
    {.name = "--scale",
     .placeholder = "S",
     .value = true,
     .once = true,
     .needs = Needs::output,
     .help = "draw as a screen of device pixel ratio S shows the window (0.5 to 8; 2 gives a "
             "picture twice the size)",
     .read = &CommandLineOptions::ReadScale},
    {.name = "--smooth",
     .once = true,
     .needs = Needs::output,
     .help = "draw antialiased lines, as View > Smooth Lines does",
     .read = &CommandLineOptions::ReadSmooth},
    {.name = "--dark",
     .once = true,
     .needs = Needs::output,
     .help = "draw as a window of a dark desktop shows the scene",
     .read = &CommandLineOptions::ReadDark},
    {.name = "--thumbnail",
     .placeholder = "N",
     .value = true,
     .once = true,
     .needs = Needs::output,
     .help = "shrink or enlarge the picture to fit N x N pixels",
     .read = &CommandLineOptions::ReadThumbnail},
    {.name = "--hidden",
     .placeholder = "dim|hide",
     .value = true,
     .once = true,
     .needs = Needs::output,
     .help = "dim the parts of lines that a superquadric hides, or leave them out, as View > "
             "Hidden Lines does (dashed in an SVG picture)",
     .read = &CommandLineOptions::ReadHidden},
    {.name = "--transparent",
     .once = true,
     .needs = Needs::output,
     .help = "a background of alpha 0 (PNG) or none (SVG)",
     .read = &CommandLineOptions::ReadTransparent},
    {.name = "--size",
     .placeholder = "W,H",
     .value = true,
     .once = true,
     .needs = Needs::infoOrOutput,
     .help = "a picture of W x H pixels, whatever the file says",
     .read = &CommandLineOptions::ReadSize},
    {.name = "--set",
     .placeholder = "NAME=VALUE",
     .value = true,
     .synopsis = Synopsis::shared,
     .needs = Needs::infoOrOutput,
     .help = "change a number of SCENE before it is drawn or printed, with the checks of a "
             "file: width, height, r, d, Q.e1, Q.e2, Q.sx, Q.sy, Q.sz, Q.meridians, "
             "Q.parallels, Q.subdivision (Q = 1, 2, 3), or picture=W,H and Q.scale=X,Y,Z",
     .read = &CommandLineOptions::ReadSet},
    {.name = "--turn",
     .placeholder = "DX,DY",
     .value = true,
     .synopsis = Synopsis::step,
     .needs = Needs::output,
     .help = "camera step: drag the left mouse button DX,DY pixels",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadTurn},
    {.name = "--wheel",
     .placeholder = "NOTCHES",
     .value = true,
     .synopsis = Synopsis::step,
     .needs = Needs::output,
     .help = "camera step: turn the mouse wheel NOTCHES notches",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadWheel},
    {.name = "--params",
     .placeholder = "R,D,ZNEAR,ZFAR",
     .value = true,
     .synopsis = Synopsis::step,
     .needs = Needs::output,
     .help = "camera step: confirm the Parameters dialog with these values",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadParams},
    {.name = "--initialize",
     .synopsis = Synopsis::step,
     .needs = Needs::output,
     .help = "camera step: View > Initialize",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadInitialize},
    {.name = "--view",
     .placeholder = "VIEW",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "camera step: View > Standard Views, VIEW one of front, back, left, right, top, "
             "bottom, iso",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadView},
    {.name = "--ortho",
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "camera step: View > Orthographic (on, or off again)",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadOrtho},
    {.name = "--pan",
     .placeholder = "DX,DY",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "camera step: drag the middle mouse button DX,DY pixels",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadPan},
    {.name = "--rotate",
     .placeholder = "AXIS,DEGREES",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "camera step: turn the scene about the camera's x, y or z axis by DEGREES, as a "
             "drag turns it",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadRotate},
    // Makes its frames itself: no --repeat may follow.
    {.name = "--turntable",
     .placeholder = "N",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "N frames of one whole turn about the vertical axis: N - 1 steps, step k the "
             "start turned by 360k/N",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadTurntable},
    {.name = "--camera",
     .placeholder = "FILE",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "camera step: Edit > Paste Camera with the camera in FILE (its JSON, or a PNG the "
             "program wrote; - reads standard input)",
     .read = &CommandLineOptions::ReadStep,
     .step = &Read::ReadCamera},
    {.name = "--repeat",
     .placeholder = "N",
     .value = true,
     .synopsis = Synopsis::laterStep,
     .needs = Needs::output,
     .help = "apply the camera step before it N times in all",
     .read = &CommandLineOptions::ReadRepeat},
    {.name = "--help",
     .alias = "-h",
     .synopsis = Synopsis::alone,
     .help = "print this help and exit",
     .read = &CommandLineOptions::ReadHelp},
    {.name = "--version",
     .synopsis = Synopsis::alone,
     .help = "print the version and exit",
     .read = &CommandLineOptions::ReadVersion},
};

// The span refers to the static table itself, so the rows it gives can be kept by pointer.
std::span<const CommandLineOption> CommandLineOptions::All() {
    return kOptions;
}

// Matches whole names only; a shortened "--out" finds nothing. CommandLine keeps the returned
// pointer in m_given, m_before and m_firstStep, which works because the rows are never moved or
// copied.
const CommandLineOption* CommandLineOptions::Find(std::string_view arg) {
    for (const CommandLineOption& option : kOptions) {
        // Without the test for an empty alias, an empty argument would match the first row that
        // has none.
        if (option.name == arg || (!option.alias.empty() && option.alias == arg)) {
            return &option;
        }
    }
    return nullptr;
}

namespace {

// Makes its frames itself: no --repeat may follow.
constexpr std::string_view kTurntable = "--turntable";

// "a, b" and last "<last>c".
std::string Listed(const std::vector<std::string_view>& names, const char* last) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Nothing goes before the first name, last before the final one and a comma between the
        // others: a, b and c with " or " give "a, b or c". A single name comes out bare, because
        // the test for the first comes before the test for the final one.
        list += i == 0 ? "" : i + 1 == names.size() ? last : ", ";
        list += names[i];
    }
    return list;
}

} // namespace

// The steps that messages about steps in general name: "--turn, --wheel,
// --params" and last "or --initialize".
std::string CommandLineOptions::GeneralSteps(const char* last) {
    // Chosen by the row's synopsis, so a step marked laterStep stays out of the list. CheckSteps
    // then names such a step by itself when it is the first one given.
    std::vector<std::string_view> names;
    for (const CommandLineOption& option : kOptions) {
        if (option.synopsis == Synopsis::step) {
            names.push_back(option.name);
        }
    }
    return Listed(names, last);
}

// Chosen by the step function and not by the synopsis, so the later steps are in the list as well.
// --repeat has no step function and drops out by itself; --turntable has one and must be left out
// by name, to agree with the test in ReadRepeat.
std::string CommandLineOptions::RepeatableSteps(const char* last) {
    std::vector<std::string_view> names;
    for (const CommandLineOption& option : kOptions) {
        if (option.IsStep() && option.name != kTurntable) {
            names.push_back(option.name);
        }
    }
    return Listed(names, last);
}

bool CommandLineOptions::ReadOutput(CommandLine& line, const Row&, std::string_view value,
                                    std::string& error) {
    // Both "--output=" and an empty argument after --output end here.
    if (value.empty()) {
        error = "--output needs a file name";
        return false;
    }
    // The path is kept as given, next to the pattern read from it. It stays set when Parse then
    // refuses it, which does no harm because a failed CommandLine::Parse leaves an object that is
    // not to be used.
    line.m_outputPath = value;
    return line.m_output.Parse(line.m_outputPath, error);
}

bool CommandLineOptions::ReadScale(CommandLine& line, const Row&, std::string_view value,
                                   std::string& error) {
    const std::optional<double> ratio = Read::ReadReal(value);
    // Both ends of the range are allowed. The comparison is negated as a whole so that a NaN is
    // refused. The message and the row's help spell out 0.5 and 8 by hand, so they must change
    // together with PixelScale's bounds.
    if (!ratio || !(*ratio >= PixelScale::kMinRatio && *ratio <= PixelScale::kMaxRatio)) {
        error =
            "--scale wants a device pixel ratio from 0.5 to 8, not \"" + Read::Shown(value) + "\"";
        return false;
    }
    line.m_scale = *ratio;
    return true;
}

// The value is ignored because there can be none: ReadOption has already refused "--smooth=1", as
// the row takes no value. The same holds for --dark and --transparent.
bool CommandLineOptions::ReadSmooth(CommandLine& line, const Row&, std::string_view, std::string&) {
    line.m_smooth = true;
    return true;
}

bool CommandLineOptions::ReadDark(CommandLine& line, const Row&, std::string_view, std::string&) {
    line.m_dark = true;
    return true;
}

// Does not ask whether the picture can be transparent, since --output may still follow.
// CheckTogether tests the format once all arguments are read.
bool CommandLineOptions::ReadTransparent(CommandLine& line, const Row&, std::string_view,
                                         std::string&) {
    line.m_transparent = true;
    return true;
}

bool CommandLineOptions::ReadHidden(CommandLine& line, const Row&, std::string_view value,
                                    std::string& error) {
    // The two words must match exactly, capitals included. Showing all lines is what happens
    // without the option and has no word of its own.
    if (value != "dim" && value != "hide") {
        error = "--hidden wants dim or hide, not \"" + Read::Shown(value) + "\"";
        return false;
    }
    // Only dim and hide get this far, so whatever is not dim is hide.
    line.m_hiddenLines = value == "dim" ? HiddenLineMode::dim : HiddenLineMode::hide;
    return true;
}

bool CommandLineOptions::ReadThumbnail(CommandLine& line, const Row&, std::string_view value,
                                       std::string& error) {
    const std::optional<int> box = Read::ReadInt(value);
    // 0 has to be refused: m_thumbnail uses it for an option that was not given. A vector picture
    // is not refused here but in CheckTogether, when the output is known.
    if (!box || *box < 1 || *box > CommandLine::kMaxThumbnail) {
        error = "--thumbnail wants a size in pixels from 1 to " +
                std::to_string(CommandLine::kMaxThumbnail) + ", not \"" + Read::Shown(value) + "\"";
        return false;
    }
    line.m_thumbnail = *box;
    return true;
}

bool CommandLineOptions::ReadSize(CommandLine& line, const Row& option, std::string_view value,
                                  std::string& error) {
    // The picture size of the scene's numbers, with the loader's checks.
    const std::size_t comma = value.find(',');
    // Without a comma, comma is npos and width is read from the whole value, but height stays
    // empty and the value is refused. In "640,480,3" the height would be "480,3", which is no
    // whole number either.
    const std::optional<int> width = Read::ReadInt(value.substr(0, comma));
    const std::optional<int> height =
        comma == std::string_view::npos ? std::nullopt : Read::ReadInt(value.substr(comma + 1));
    if (!width || !height) {
        error = "--size wants two whole numbers of pixels, W,H, not \"" + Read::Shown(value) + "\"";
        return false;
    }
    // The size becomes two ordinary changes in the list that --set fills, so the order of the
    // arguments decides between them: in "--size 640,480 --set width=800" the width of 800 comes
    // later. Both numbers are known to be good before the first is added, so a bad value never
    // leaves half a size.
    line.m_settings.push_back({SceneField::kWidth, static_cast<double>(*width)});
    line.m_settings.push_back({SceneField::kHeight, static_cast<double>(*height)});
    // Remembered for GetSettingsRefusal, which names the options behind the changes if the scene
    // turns them down.
    line.AddSettingsBy(option.name);
    return true;
}

bool CommandLineOptions::ReadSet(CommandLine& line, const Row& option, std::string_view value,
                                 std::string& error) {
    // Parse is given the list itself, shared with ReadSize, so the changes of both options stand
    // in one order.
    if (!SceneSetting::Parse(std::string(value), line.m_settings, error)) {
        // The message was made elsewhere and may quote the value, so it goes through Shown as a
        // whole to have bytes that are not UTF-8 escaped.
        error = Read::Shown(error);
        return false;
    }
    line.AddSettingsBy(option.name);
    return true;
}

// The reader of all camera steps. It may only stand in rows that have a step function, as it calls
// option.step without a test.
bool CommandLineOptions::ReadStep(CommandLine& line, const Row& option, std::string_view value,
                                  std::string& error) {
    std::optional<CameraStep> step = option.step(value, error);
    if (!step) {
        // The step function has already put its reason into error.
        return false;
    }
    // ReadArgument sets m_before to this row right afterwards, so the last entry of m_steps
    // belongs to m_before whenever that is a step. ReadRepeat relies on this.
    line.m_steps.push_back(*step);
    return true;
}

bool CommandLineOptions::ReadRepeat(CommandLine& line, const Row&, std::string_view value,
                                    std::string& error) {
    // m_before is null at the start of the line, after a file name and after "--", and has to be
    // tested before it is used. A --repeat after another --repeat is refused too, because that row
    // has no step function.
    if (line.m_before == nullptr || !line.m_before->IsStep() || line.m_before->name == kTurntable) {
        // The turntable is a step, so the general message would mislead; it gets one of its own.
        error = line.m_before != nullptr && line.m_before->name == kTurntable
                    ? "--repeat cannot follow --turntable, which makes its frames itself"
                    : "--repeat must follow a camera step (" + RepeatableSteps(" or ") + ")";
        return false;
    }
    const std::optional<int> times = Read::ReadInt(value);
    // Bounds this one step. Several steps that each pass can still be too many together, which
    // CheckSteps finds from their sum.
    if (!times || *times < 1 || *times > CommandLine::kMaxSteps) {
        error = "--repeat wants a whole number of times from 1 to " +
                std::to_string(CommandLine::kMaxSteps) + ", not \"" + Read::Shown(value) + "\"";
        return false;
    }
    // The number is the total and replaces the 1 the step began with: "--turn 5,0 --repeat 3" is
    // one entry applied three times, not four. back has an entry to return, since m_before was
    // found to be a step.
    line.m_steps.back().times = *times;
    return true;
}

// m_ended makes Parse return at once, so the mode set here stands and the checks of the whole line
// are passed over: "--turn 5,0 --help" prints the help though --output is missing. An argument
// after --help has been refused by ReadArgument before this runs.
bool CommandLineOptions::ReadHelp(CommandLine& line, const Row&, std::string_view, std::string&) {
    line.m_mode = CommandLine::Mode::help;
    line.m_ended = true;
    return true;
}

// Ends the reading in the same way as ReadHelp. A bad argument earlier on the line still wins, as
// Parse stops there before it gets to this option.
bool CommandLineOptions::ReadVersion(CommandLine& line, const Row&, std::string_view,
                                     std::string&) {
    line.m_mode = CommandLine::Mode::version;
    line.m_ended = true;
    return true;
}
