/*
 * Reads the program's arguments from left to right and then checks what they say together. Parse
 * collects file names itself and passes the rest to ReadArgument, which finds the option's row in
 * the table and calls the row's reader; the readers write straight into the members. Steps and
 * settings keep the order of the arguments, and m_before tells --repeat what stands in front of
 * it. Checks that need the whole line, such as whether --output was given, wait until the loop is
 * done, while --help and --version end the reading before them.
 */
#include "app/cli/CommandLine.h"

#include "app/cli/ArgumentReader.h"
#include "app/cli/CommandLineHelp.h"
#include "app/cli/CommandLineOptions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#ifndef OSKELT_VERSION
#error "OSKELT_VERSION is defined by the build"
#endif

using Synopsis = CommandLineOption::Synopsis;
using Needs = CommandLineOption::Needs;
using Read = ArgumentReader;

namespace {

// The option of args[i] and its value: "--name=value", or "--name" and the
// argument after it, which i then moves to. Null, with a reason in error, for
// an unknown option or a value missing or given where none is taken.
const CommandLineOption* ReadOption(const std::vector<std::string>& args, std::size_t& i,
                                    std::string& name, std::string& value, std::string& error) {
    // Only an argument with two dashes is split, and at its first "=": "--set=r=5" gives the name
    // "--set" and the value "r=5". Without one, equals is npos and substr takes the whole argument
    // as the name.
    const std::string& arg = args[i];
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    name = arg.substr(0, equals);
    const CommandLineOption* option = CommandLineOptions::Find(name);
    if (option == nullptr) {
        // option is null here, so the return at the end reports the failure.
        error = "unknown option " + Read::Shown(name);
    } else if (equals != std::string::npos) {
        if (!option->value) {
            error = name + " takes no value";
            return nullptr;
        }
        value = arg.substr(equals + 1);
    } else if (option->value) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return nullptr;
        }
        // The next argument is taken whatever it looks like, so "--turn -5,3" works. Moving i
        // keeps Parse from reading the value again as an argument.
        value = args[++i];
    }
    return option;
}

} // namespace

// Compares the names of rows, so an option given by its alias is found under its full name.
bool CommandLine::WasGiven(std::string_view name) const {
    return std::any_of(m_given.begin(), m_given.end(),
                       [&](const CommandLineOption* option) { return option->name == name; });
}

// Keeps views, not copies, so name must outlive this object; the readers pass names from the
// static table.
void CommandLine::AddSettingsBy(std::string_view name) {
    if (std::find(m_settingsBy.begin(), m_settingsBy.end(), name) == m_settingsBy.end()) {
        m_settingsBy.push_back(name);
    }
}

std::string CommandLine::GetSettingsRefusal() const {
    // Two is the most there can be, as only --size and --set add themselves. "--set r=5 --size
    // 640,480" gives "--set and --size are refused".
    if (m_settingsBy.size() == 2) {
        return std::string(m_settingsBy[0]) + " and " + std::string(m_settingsBy[1]) +
               " are refused";
    }
    return std::string(m_settingsBy.empty() ? "--set" : m_settingsBy[0]) + " is refused";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    *this = CommandLine();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as file names, as does everything after "--".
        // Clearing m_before keeps a --repeat from reaching back over a file name to an earlier
        // step.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            m_files.push_back(arg);
            m_before = nullptr;
        } else if (arg == "--") {
            optionsEnded = true;
            m_before = nullptr;
        } else if (!ReadArgument(args, i, error)) {
            return false;
        } else if (m_ended) {
            // Leaves before the mode is worked out below, which would overwrite the help or
            // version mode the reader has set.
            return true;
        }
    }
    if (!CheckSteps(error) || !CheckTogether(error)) {
        return false;
    }
    const bool info = WasGiven("--info");
    m_mode = info ? Mode::info : WasGiven("--output") ? Mode::output : Mode::window;
    m_scenePath = m_files.empty() ? std::string() : m_files[0];
    return true;
}

bool CommandLine::ReadArgument(const std::vector<std::string>& args, std::size_t& i,
                               std::string& error) {
    std::string name;
    std::string value;
    const CommandLineOption* option = ReadOption(args, i, name, value, error);
    if (option == nullptr) {
        return false;
    }
    if (option->synopsis == Synopsis::alone && i + 1 < args.size()) {
        error = "nothing may follow " + name + ", not even " + Read::Shown(args[i + 1]);
        return false;
    }
    // Tested before the reader runs, so a second value cannot replace the first. It works because
    // the option joins m_given only further down.
    if (option->once && WasGiven(option->name)) {
        error = name + " is given twice";
        return false;
    }
    // A row without a reader, such as --info, leaves its trace in m_given alone, where WasGiven
    // finds it.
    if (option->read != nullptr && !option->read(*this, *option, value, error)) {
        return false;
    }
    m_given.push_back(option);
    if (option->IsStep() && m_firstStep == nullptr) {
        m_firstStep = option;
    }
    // Set only after the reader has run, since ReadRepeat needs to see the option before its own.
    // After a --repeat this is the --repeat row, which is no step, so a second one in a row is
    // refused.
    m_before = option;
    return true;
}

bool CommandLine::CheckSteps(std::string& error) const {
    // 64 bits, because each entry may count up to 100000 and some 21500 such entries would
    // overflow an int.
    std::int64_t applied = 0;
    for (const CameraStep& step : m_steps) {
        applied += step.times;
    }
    if (applied > kMaxSteps) {
        error =
            "more than " + std::to_string(kMaxSteps) + " camera steps in all, --repeat included";
        return false;
    }
    const bool output = WasGiven("--output");
    if (WasGiven("--info") && output) {
        error = "--info and --output cannot be combined";
        return false;
    }
    if (!m_steps.empty() && !output) {
        // m_firstStep is not null when m_steps has an entry: ReadArgument sets it for the first
        // row with a step function.
        error = m_firstStep->synopsis == Synopsis::laterStep
                    ? std::string(m_firstStep->name) + " is a camera step and needs --output"
                    : "camera steps (" + CommandLineOptions::GeneralSteps(", ") + ") need --output";
        return false;
    }
    return true;
}

bool CommandLine::CheckTogether(std::string& error) const {
    const bool info = WasGiven("--info");
    const bool output = WasGiven("--output");
    // Goes by the order of the table, not of the arguments, so of several options that lack
    // --output the first row is the one reported.
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        const bool needed = option.needs == Needs::output         ? !output
                            : option.needs == Needs::infoOrOutput ? !output && !info
                                                                  : false;
        if (needed && WasGiven(option.name)) {
            error =
                std::string(option.name) +
                (option.needs == Needs::output ? " needs --output" : " needs --info or --output");
            return false;
        }
    }
    // Must come after the loop: that has refused --transparent and --thumbnail without --output,
    // so m_output holds a name that was read.
    if (m_transparent && !m_output.GetFormat().transparency) {
        error = "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM have no transparency";
        return false;
    }
    if (m_thumbnail > 0 && m_output.GetFormat().IsVector()) {
        error =
            "--thumbnail makes a raster picture, not an " + std::string(m_output.GetFormat().name);
        return false;
    }
    if (m_files.size() > 1) {
        error =
            "more than one scene file: " + Read::Shown(m_files[0]) + ", " + Read::Shown(m_files[1]);
        return false;
    }
    if ((info || output) && m_files.empty()) {
        error = std::string(info ? "--info" : "--output") + " needs a scene file";
        return false;
    }
    // Reached in window mode too, so an empty file name is an error there and not the same as
    // giving none.
    if (!m_files.empty() && m_files[0].empty()) {
        error = "the scene file name is empty";
        return false;
    }
    return true;
}

std::string CommandLine::Usage() {
    return CommandLineHelp::Usage();
}

std::string CommandLine::Help() {
    return CommandLineHelp::Help();
}

std::string CommandLine::Version() {
    return std::string("oskelt ") + OSKELT_VERSION;
}
