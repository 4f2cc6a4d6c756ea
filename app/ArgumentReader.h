#pragma once

#include "app/CameraStep.h"

#include <optional>
#include <string>
#include <string_view>

// The values of the command line's options: numbers as the scene file and the
// Parameters dialog read them, but filling the whole argument, and the camera
// steps with their values. A value that will not do gives a one-line reason.
class ArgumentReader {
public:
    // A file name or a value as a message shows it: bytes that are not UTF-8
    // escaped.
    static std::string Shown(std::string_view text);

    static std::optional<double> ReadReal(std::string_view text);
    static std::optional<int> ReadInt(std::string_view text);

    // The step of camera-step option arg (one of --turn, --wheel, --params,
    // --view, --pan, --rotate and --turntable) with its value, or a reason in
    // error.
    static std::optional<CameraStep> ReadStep(std::string_view arg, std::string_view value,
                                              std::string& error);

    // The camera steps after the first four (--turn, --wheel, --params and
    // --initialize), which the messages about steps in general do not name.
    static bool IsViewStep(std::string_view arg);
};
