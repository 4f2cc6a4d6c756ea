#pragma once

#include "app/cli/CameraStep.h"

#include <optional>
#include <string>
#include <string_view>

class CommandLine;

// One option of the command line, a row of CommandLineOptions::All(): parsing,
// the usage, --help and the check of the manual page all read the rows, so a
// new option is a new row and the reader of its value.
struct CommandLineOption {
    // Where the usage shows it.
    enum class Synopsis {
        mode,      // heads a line of its own: oskelt --info ... SCENE
        shared,    // in the line of --info and in the line of --output
        drawing,   // in the line of --output
        step,      // among the camera steps of the line of --output, named by messages
                   // about the steps in general
        laterStep, // among them, left out by those messages
        alone,     // in the last line, with nothing after it
    };
    // What must be given with it.
    enum class Needs { nothing, output, infoOrOutput };

    std::string_view name = {};
    // A short form: "-h".
    std::string_view alias = {};
    // What --help shows after the name: "S", "DX,DY"; empty for none.
    std::string_view placeholder = {};
    // The argument after it, or the text after "=", is its value.
    bool value = false;
    // Given twice it is an error.
    bool once = false;
    Synopsis synopsis = Synopsis::drawing;
    Needs needs = Needs::nothing;
    // One text, wrapped by --help; "\n" begins a new line, and "{formats}"
    // stands for the picture formats (PictureFormat).
    std::string_view help = {};
    // A second line of --help for a second form of the value.
    std::string_view otherPlaceholder = {};
    std::string_view otherHelp = {};
    // Takes the option's value; false, with a one-line reason in error, when
    // it will not do.
    bool (*read)(CommandLine& line, const CommandLineOption& option, std::string_view value,
                 std::string& error) = nullptr;
    // The step a camera step's value gives (ArgumentReader).
    std::optional<CameraStep> (*step)(std::string_view value, std::string& error) = nullptr;

    bool IsStep() const { return step != nullptr; }
    // As --help and the manual page show it: "--scale S", "-h, --help".
    std::string Shown() const {
        std::string shown = alias.empty() ? std::string() : std::string(alias) + ", ";
        shown += name;
        return placeholder.empty() ? shown : shown + " " + std::string(placeholder);
    }
};
