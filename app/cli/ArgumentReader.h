#pragma once

#include "app/cli/CameraStep.h"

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

    // The step of each camera-step option with its value, or a reason in
    // error; --initialize and --ortho take none.
    static std::optional<CameraStep> ReadTurn(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadWheel(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadParams(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadInitialize(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadView(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadOrtho(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadPan(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadRotate(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadTurntable(std::string_view value, std::string& error);
    static std::optional<CameraStep> ReadCamera(std::string_view value, std::string& error);
};
