#pragma once

#include "app/cli/CommandLineOption.h"

#include <span>
#include <string>
#include <string_view>

class CommandLine;

// The table of the command line's options, in the order --help lists them,
// and the readers of their values, which write what they read into the
// CommandLine that parses.
class CommandLineOptions {
public:
    static std::span<const CommandLineOption> All();
    // The option of a name or an alias; null for none.
    static const CommandLineOption* Find(std::string_view arg);
    // The camera steps that messages about steps in general name:
    // "--turn, --wheel, --params" and last "or --initialize".
    static std::string GeneralSteps(const char* last);
    // Every camera step that --repeat may follow, in the table's order.
    static std::string RepeatableSteps(const char* last);

private:
    using Row = CommandLineOption;
    static bool ReadOutput(CommandLine& line, const Row& option, std::string_view value,
                           std::string& error);
    static bool ReadScale(CommandLine& line, const Row& option, std::string_view value,
                          std::string& error);
    static bool ReadSmooth(CommandLine& line, const Row& option, std::string_view value,
                           std::string& error);
    static bool ReadDark(CommandLine& line, const Row& option, std::string_view value,
                         std::string& error);
    static bool ReadTransparent(CommandLine& line, const Row& option, std::string_view value,
                                std::string& error);
    static bool ReadThumbnail(CommandLine& line, const Row& option, std::string_view value,
                              std::string& error);
    static bool ReadHidden(CommandLine& line, const Row& option, std::string_view value,
                           std::string& error);
    static bool ReadSize(CommandLine& line, const Row& option, std::string_view value,
                         std::string& error);
    static bool ReadSet(CommandLine& line, const Row& option, std::string_view value,
                        std::string& error);
    static bool ReadStep(CommandLine& line, const Row& option, std::string_view value,
                         std::string& error);
    static bool ReadRepeat(CommandLine& line, const Row& option, std::string_view value,
                           std::string& error);
    static bool ReadHelp(CommandLine& line, const Row& option, std::string_view value,
                         std::string& error);
    static bool ReadVersion(CommandLine& line, const Row& option, std::string_view value,
                            std::string& error);

    static const CommandLineOption kOptions[];
};
