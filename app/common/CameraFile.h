#pragma once

#include <string>

// Where a kept camera comes from: a file of its JSON (CameraJson), a PNG the
// program wrote (its text chunk), or standard input ("-").
class CameraFile {
public:
    // The text of the camera in path, or of standard input for "-", read
    // once (a pipe gives its bytes once). False, with the
    // reason, when it cannot be read, is larger than a camera's text can be,
    // or is a PNG without the program's text chunk. The text is not checked
    // here: CameraJson::Read does that.
    static bool Read(const std::string& path, std::string& text, std::string& reason);
    // Whether path is a PNG file, by its first bytes.
    static bool IsPng(const std::string& path);
    // The program's text chunk of the PNG at path; empty when it has none.
    static std::string PictureText(const std::string& path);
};
