#pragma once

#include "view/Camera.h"

#include <string>
#include <string_view>

// The state of a camera that a user keeps, as one small JSON object: what
// Edit > Copy Camera puts on the clipboard, --camera reads and --info and
// every PNG the program writes carry.
//
//     {"rotation": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "distance": 4.732051,
//      "pan": [0, 0], "projection": "perspective", "zNear": 3.732051,
//      "zFar": 6.732051}
//
// rotation: the turn of the scene, three rows of three numbers (a rotation:
// orthonormal, not mirrored); distance: from the camera to the scene's
// centre, positive; pan: the move in the picture's plane in world units, x
// right and y up; projection: "perspective" or "orthographic"; zNear and zFar:
// the clipping distances, zNear positive and zFar greater. Reals are written
// as the shortest text that reads back to the same double, so that a camera
// read back is the one written, bit for bit.
//
// A PNG's text chunk (kPictureKey) holds {"scene": PATH, "camera": {...}};
// Read takes the camera from such an object too.
class CameraJson {
public:
    // The key of the PNG text chunk.
    static constexpr const char* kPictureKey = "Oskelt";
    // What Read accepts at most, in bytes.
    static constexpr std::size_t kMaxSize = 65536;

    static std::string Write(const Camera& camera);
    // {"scene": scenePath, "camera": Write(camera)}, the scene's path as
    // given, its bytes that are not UTF-8 as U+FFFD.
    static std::string WritePicture(const Camera& camera, std::string_view scenePath);

    // The state in text applied to camera, whose viewport and minimum
    // distance stay; the projection follows. False, with a one-line reason and
    // camera unchanged, when text is no such object or a field is missing,
    // of the wrong kind or out of range. Fields of other names are ignored.
    static bool Read(std::string_view text, Camera& camera, std::string& reason);
};
