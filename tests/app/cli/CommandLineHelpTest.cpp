// The options as --help, the usage, the manual page and the README show
// them, against the table of options.

#include "app/cli/CommandLine.h"
#include "app/cli/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text a line of the manual page's font macros shows: '.BI \-\-set " NAME" =
// VALUE' shows "--set NAME=VALUE"; a line of another kind is empty.
std::string ManShown(const std::string& line) {
    const std::string macro = line.substr(0, line.find(' '));
    if (macro.size() < 2 || macro.size() > 3 || macro[0] != '.' || line.size() <= macro.size()) {
        return {};
    }
    std::vector<std::string> args(1);
    bool quoted = false;
    for (const char ch : line.substr(macro.size() + 1)) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ' ' && !quoted) {
            args.emplace_back();
        } else {
            args.back() += ch;
        }
    }
    // .B and .I show their words apart, the others alternate fonts without a space.
    std::string shown;
    for (const std::string& arg : args) {
        shown += macro.size() == 2 && !shown.empty() ? " " : "";
        shown += arg;
    }
    for (std::size_t dash = shown.find("\\-"); dash != std::string::npos;
         dash = shown.find("\\-", dash)) {
        shown.erase(dash, 1);
    }
    return shown;
}
TEST(CommandLine, HelpHasALineForEveryOption) {
    const std::string help = CommandLine::Help();
    for (const char* option : {"--info SCENE",
                               "--output OUT.png",
                               "--output OUT-%03d.png",
                               "--turn DX,DY",
                               "--wheel NOTCHES",
                               "--params R,D,ZNEAR,ZFAR",
                               "--initialize",
                               "--repeat N",
                               "--scale S",
                               "--smooth",
                               "--hidden dim|hide",
                               "--set NAME=VALUE",
                               "--view VIEW",
                               "--ortho",
                               "--pan DX,DY",
                               "--rotate AXIS,DEGREES",
                               "--turntable N",
                               "--camera FILE",
                               "--dark",
                               "--thumbnail N",
                               "--transparent",
                               "--size W,H",
                               "-h, --help",
                               "--version"}) {
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    // A terminal of 80 columns shows every line whole.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_EQ(help.rfind(CommandLine::Usage(), 0), 0u);
    EXPECT_EQ(CommandLine::Version(), "oskelt " OSKELT_PROJECT_VERSION);
}

// Every row of the table is an option that parsing knows, with or without a
// value as the row says, and that the usage and --help show.
TEST(CommandLine, ReadsAndShowsEveryOptionOfTheTable) {
    const std::string usage = CommandLine::Usage();
    const std::string help = CommandLine::Help();
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        const std::string name(option.name);
        SCOPED_TRACE(name);
        CommandLine line;
        std::string error;
        line.Parse({name}, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
        EXPECT_EQ(error == name + " needs a value", option.value) << error;
        if (!option.value) {
            EXPECT_FALSE(line.Parse({name + "=1"}, error));
            EXPECT_EQ(error, name + " takes no value");
        }
        if (!option.alias.empty()) {
            EXPECT_TRUE(line.Parse({std::string(option.alias)}, error)) << error;
        }
        EXPECT_NE(help.find((std::string("\n  ") += option.Shown()) += ' '), std::string::npos);
        const std::string inUsage = option.synopsis == CommandLineOption::Synopsis::mode ||
                                            option.synopsis == CommandLineOption::Synopsis::alone
                                        ? std::string(" ") += name
                                        : (std::string("[") += option.Shown()) += ']';
        EXPECT_NE(usage.find(inUsage), std::string::npos) << inUsage;
    }
}

// The manual page has an entry for every option, as --help shows it, and
// names no long option that is not one.
TEST(CommandLine, TheManualPageHasEveryOptionAndNoOther) {
    std::ifstream page(OSKELT_MAN_PAGE);
    ASSERT_TRUE(page.is_open()) << OSKELT_MAN_PAGE;
    std::set<std::string> tags;
    std::set<std::string> named;
    bool options = false;
    bool tag = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            options = line == ".SH OPTIONS";
        }
        if (options && tag) {
            tags.insert(ManShown(line));
        }
        tag = line == ".TP";
        for (std::size_t at = line.find("\\-\\-"); at != std::string::npos;
             at = line.find("\\-\\-", at + 1)) {
            std::size_t end = at + 4;
            while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) != 0 ||
                                         line.compare(end, 2, "\\-") == 0)) {
                end += line[end] == '\\' ? 2 : 1;
            }
            named.insert(ManShown(std::string(".B ") += line.substr(at, end - at)));
        }
    }
    std::set<std::string> names;
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        EXPECT_EQ(tags.count(option.Shown()), 1u) << option.Shown();
        names.insert(std::string(option.name));
    }
    for (const std::string& name : named) {
        EXPECT_EQ(names.count(name), 1u) << name << " is no option";
    }
    EXPECT_GE(named.size(), names.size());
}

// The README's account of the command line names every option.
TEST(CommandLine, TheReadmeNamesEveryOption) {
    std::ifstream file(OSKELT_README);
    ASSERT_TRUE(file.is_open()) << OSKELT_README;
    const std::string readme((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        const std::string name(option.name);
        bool named = false;
        // As a word: "--turn" is not named by "--turntable".
        for (std::size_t at = readme.find(name); at != std::string::npos && !named;
             at = readme.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            named =
                end == readme.size() ||
                (std::islower(static_cast<unsigned char>(readme[end])) == 0 && readme[end] != '-');
        }
        EXPECT_TRUE(named) << name;
    }
}

} // namespace
