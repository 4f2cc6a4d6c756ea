#pragma once

#include "app/cli/CameraStep.h"
#include "app/cli/CommandLineOption.h"
#include "app/cli/FramePattern.h"
#include "scene/SceneSetting.h"
#include "view/HiddenLineMode.h"

#include <string>
#include <string_view>
#include <vector>

// The program's arguments:
//
//     oskelt [FILE]                                    the desktop window
//     oskelt --info SCENE                              the scene as JSON on stdout
//     oskelt --output OUT.png [STEP...] SCENE          the scene drawn into a picture
//     oskelt --help | -h | --version
//
// with the camera steps --turn DX,DY, --wheel NOTCHES, --params R,D,ZNEAR,ZFAR
// and --initialize, kept in order, each of them optionally followed by
// --repeat N, and the ways of drawing --scale S (a screen's device pixel
// ratio), --smooth and --hidden dim|hide, anywhere among them. --set NAME=VALUE (SceneSetting),
// with --info or --output, changes a number of the scene before it is used;
// later ones win. OUT.png may hold a frame number
// (FramePattern). "--" ends the options, so a file name may begin with "-".
// An option's value may follow it as the next argument or after "="
// (--scale=2). Nothing may follow --help, -h or --version. Every option is a
// row of CommandLineOptions::All().
class CommandLine {
public:
    enum class Mode { window, info, output, help, version };

    // The camera steps of one command line, --repeat included, at most. A
    // turntable of 3600 frames is 3600 of them; the bound keeps a mistyped
    // count from writing frames for days.
    static constexpr int kMaxSteps = 100000;

    // Reads the arguments that follow the program name. On a bad argument
    // returns false with a one-line reason in error; the object is then of no use.
    bool Parse(const std::vector<std::string>& args, std::string& error);

    Mode GetMode() const { return m_mode; }
    // The scene to load; empty in window mode without a file.
    const std::string& GetScenePath() const { return m_scenePath; }
    // --output's argument as given, and read as the name of a picture or of frames.
    const std::string& GetOutputPath() const { return m_outputPath; }
    const FramePattern& GetOutput() const { return m_output; }
    // In order; a step with --repeat is one entry whose times says how often.
    const std::vector<CameraStep>& GetSteps() const { return m_steps; }
    // --scale's ratio, from PixelScale::kMinRatio to kMaxRatio; 1 without it.
    double GetScale() const { return m_scale; }
    // --smooth was given.
    bool IsSmooth() const { return m_smooth; }
    // --hidden's mode; showAll without it.
    HiddenLineMode GetHiddenLines() const { return m_hiddenLines; }
    // --dark was given: the colours of a window on a dark desktop.
    bool IsDark() const { return m_dark; }
    // --thumbnail's box, 1 to kMaxThumbnail pixels; 0 without it.
    int GetThumbnail() const { return m_thumbnail; }
    // --transparent was given (the output is then a PNG or an SVG).
    bool IsTransparent() const { return m_transparent; }
    static constexpr int kMaxThumbnail = 16384;
    // Every --set and --size in order.
    const std::vector<SceneSetting::Change>& GetSettings() const { return m_settings; }
    // What a scene that refuses those changes is told: "--size is refused",
    // "--set is refused", or both options in the order first given.
    std::string GetSettingsRefusal() const;

    // The synopsis, printed with a bad argument.
    static std::string Usage();
    // The synopsis and one line for every option: the text of --help.
    static std::string Help();
    // "oskelt 1.0.0"
    static std::string Version();

private:
    // The readers of the options' values write what they read here.
    friend class CommandLineOptions;

    // One argument that begins with "-", at args[i], and its value, which
    // may move i on; false, with the reason, when it will not do.
    bool ReadArgument(const std::vector<std::string>& args, std::size_t& i, std::string& error);
    // What the arguments say together, once all are read.
    bool CheckTogether(std::string& error) const;
    bool CheckSteps(std::string& error) const;
    bool WasGiven(std::string_view name) const;
    void AddSettingsBy(std::string_view name);

    Mode m_mode = Mode::window;
    std::string m_scenePath;
    std::string m_outputPath;
    FramePattern m_output;
    std::vector<CameraStep> m_steps;
    double m_scale = 1;
    bool m_smooth = false;
    HiddenLineMode m_hiddenLines = HiddenLineMode::showAll;
    bool m_dark = false;
    int m_thumbnail = 0;
    bool m_transparent = false;
    std::vector<SceneSetting::Change> m_settings;
    // The options that gave m_settings, each once, in order.
    std::vector<std::string_view> m_settingsBy;

    // While Parse reads: the options given so far, the scene files, and the
    // option before, which a --repeat may follow when it was a step.
    std::vector<const CommandLineOption*> m_given;
    std::vector<std::string> m_files;
    const CommandLineOption* m_before = nullptr;
    // The first of the steps, which a message about steps names when it is
    // one that messages about steps in general leave out.
    const CommandLineOption* m_firstStep = nullptr;
    // Nothing may follow the option read (--help, --version).
    bool m_ended = false;
};
