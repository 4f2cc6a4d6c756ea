/*
 * Lays out the usage and the --help text from the tables of options and picture formats, so that a
 * new row shows up in both. Usage gathers the rows of each synopsis group as bracketed words, and
 * Help puts an entry for each row below the usage. Both leave the line breaks to Wrapped, which
 * takes a word "\n" as a forced break; Words makes such words from a row's text, and Usage adds
 * one by hand. Widths are counted in chars, so columns line up only for ASCII text.
 */
#include "app/cli/CommandLineHelp.h"

#include "app/cli/CommandLine.h"
#include "app/cli/CommandLineOptions.h"
#include "platform/draw/PictureFormat.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

using Synopsis = CommandLineOption::Synopsis;

namespace {

// "[--scale S]" for every row of groups, group after group.
std::vector<std::string> Bracketed(std::initializer_list<Synopsis> groups) {
    // The order of groups comes first and the order of the table second, whatever way the groups
    // are mixed in the table.
    std::vector<std::string> words;
    for (const Synopsis group : groups) {
        for (const CommandLineOption& option : CommandLineOptions::All()) {
            if (option.synopsis == group) {
                // Appended: GCC 12 at -O3 warns falsely of an overlap in "[" + s.
                std::string word = "[";
                word += option.Shown();
                word += ']';
                words.push_back(std::move(word));
            }
        }
    }
    return words;
}

// words after first, wrapped at 80 columns: every line but the first begins
// with indent spaces.
std::string Wrapped(std::string first, const std::vector<std::string>& words, std::size_t indent) {
    std::string text;
    std::string line = std::move(first);
    // A first that does not reach past the indent counts as padding, and the word after it gets no
    // space in front.
    bool lineStart = line.size() <= indent;
    for (const std::string& word : words) {
        // The 1 is the space before the word: a line of 70 takes a word of 9, which makes 80, but
        // not one of 10. At the start of a line the width is not tested, so a word too long for
        // any line stands alone instead of leaving a blank line before it.
        if (word == "\n" || (!lineStart && line.size() + 1 + word.size() > 80)) {
            text += line + "\n";
            line.assign(indent, ' ');
            lineStart = true;
            if (word == "\n") {
                continue;
            }
        }
        line += (lineStart ? "" : " ") + word;
        lineStart = false;
    }
    return text + line + "\n";
}

// The words of text, "\n" a word of its own.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\n') {
            if (!word.empty()) {
                // Hands the word over and leaves an empty one to collect the next. Runs of spaces
                // therefore give no empty words.
                words.push_back(std::exchange(word, {}));
            }
            if (ch == '\n') {
                words.emplace_back("\n");
            }
        } else {
            word += ch;
        }
    }
    // The last word has no space or line break after it to push it.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// What --output's names give: ".bmp, .ppm, .jpg: that format; .svg: the same
// picture as vector lines; other names: PNG".
std::string FormatsHelp() {
    const std::span<const PictureFormat> formats = PictureFormat::All();
    std::string raster;
    std::string vector;
    // The first row is left out of the lists because it is the format for all other names, given
    // at the end. The table must keep that row first.
    for (const PictureFormat& format : formats.subspan(1)) {
        std::string& list = format.IsVector() ? vector : raster;
        list += (list.empty() ? "." : ", .") + std::string(format.extensions[0]);
    }
    return raster + ": that format; " + vector + ": the same picture as vector lines; " +
           "other names: " + std::string(formats[0].name);
}

// One option's lines of --help: shown, then its text from the 29th column.
std::string HelpEntry(const std::string& shown, std::string_view help) {
    std::string text(help);
    // Replaced before the text is split, so the list of formats is wrapped like the rest. The 9 is
    // the length of "{formats}".
    if (const std::size_t formats = text.find("{formats}"); formats != std::string::npos) {
        text.replace(formats, 9, FormatsHelp());
    }
    std::string first = "  ";
    first += shown;
    // Pads to 28 columns but leaves at least one space: 20 characters grow to 28, while 30 grow to
    // 31 and push the text to the right.
    first.resize(std::max<std::size_t>(first.size() + 1, 28), ' ');
    std::vector<std::string> words = Words(text);
    // Joined by hand so that no second space comes in when shown is longer than the column. front
    // needs a word, so each row must have a help text.
    first += words.front();
    words.erase(words.begin());
    return Wrapped(first, words, 28);
}

} // namespace

std::string CommandLineHelp::Usage() {
    const std::string head = "       oskelt ";
    std::vector<std::string> output = Bracketed({Synopsis::shared, Synopsis::drawing});
    // Starts the camera steps on a line of their own.
    output.emplace_back("\n");
    for (std::string& step : Bracketed({Synopsis::step, Synopsis::laterStep})) {
        output.push_back(std::move(step));
    }
    std::vector<std::string> info = Bracketed({Synopsis::shared});
    for (std::vector<std::string>* words : {&info, &output}) {
        words->emplace_back("...");
        words->emplace_back("SCENE");
    }
    std::string alone;
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        if (option.synopsis == Synopsis::alone) {
            alone += (alone.empty() ? "" : " | ") + std::string(option.name) +
                     (option.alias.empty() ? std::string() : std::string(" | ") += option.alias);
        }
    }
    // The indent of 14 is the length of head, so wrapped lines start below the first word after
    // the program's name. The result of Find is used untested: the table must have a row named
    // "--output".
    return "Usage: oskelt [FILE]\n" + Wrapped(head + "--info", info, 14) +
           Wrapped(head + "--output " +
                       std::string(CommandLineOptions::Find("--output")->placeholder),
                   output, 14) +
           head + alone + "\n";
}

std::string CommandLineHelp::Help() {
    std::string options;
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        options += HelpEntry(option.Shown(), option.help);
        // A second form, such as --output's name for frames, gets its own entry right below the
        // first.
        if (!option.otherHelp.empty()) {
            options +=
                HelpEntry(std::string(option.name) + " " + std::string(option.otherPlaceholder),
                          option.otherHelp);
        }
    }
    return Usage() +
           "\n"
           "Views a scene of three superquadrics as wireframes in perspective. Without an\n"
           "option it opens the viewer window, with FILE loaded when one is given.\n"
           "\n"
           "Options:\n" +
           options +
           "\n"
           "Camera steps go with --output and are applied in the order given, at most " +
           std::to_string(CommandLine::kMaxSteps) +
           "\n"
           "in all. An option's value may also follow it after \"=\" (--scale=2).\n"
           "Exit status: 0 on success, 1 when the scene cannot be loaded or a file\n"
           "cannot be written, 2 for bad arguments (among them an output that is no regular\n"
           "file or is the scene, checked for every frame before anything is drawn).\n";
}
