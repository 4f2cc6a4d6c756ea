#pragma once

#include "platform/core/CSize.h"
#include "platform/core/CString.h"
#include "platform/draw/PictureFormat.h"
#include "platform/draw/PixelBuffer.h"

#include <string>

class PictureSource;

// The picture of a view written to a file in a format of PictureFormat: a
// raster format's as the off-screen picture the view shows (PictureFile), a
// vector format's as the same picture in lines (CSvgDC). Either way through a
// CAtomicFile: the file is replaced only by a whole picture. File > Export
// Picture and --output both write through WritePicture.
class PictureExport {
public:
    // How a picture is written, beyond its format.
    struct Options {
        // The background left out where the format can leave it
        // (PictureFormat::transparency); ignored elsewhere.
        bool transparent = false;
        // A raster picture fitted into thumbnail x thumbnail pixels, its
        // aspect kept, at the plain picture's resolution: what a file manager
        // shows of a scene. 0 for the picture as it is drawn.
        int thumbnail = 0;
        // What fits a picture into thumbnail x thumbnail pixels, its aspect
        // kept (the window program's PictureThumbnail::Fit); without one a
        // thumbnail is refused.
        PixelBuffer (*fit)(const PixelBuffer& picture, int box) = nullptr;
        // The scene's name that a PNG's camera carries (CameraJson).
        std::string scenePath;
    };

    // The extensions, for messages: ".png, .bmp, .ppm, .jpg, .jpeg or .svg".
    static std::string KnownExtensions();
    // The extension of path names a format Write knows.
    static bool IsKnownName(const CString& path);

    // Why view's picture may not be written to path at all, before anything
    // is asked or drawn: the view has no document, the name has no known
    // extension, is the scene file, or is no regular file nor a new name
    // (CAtomicFile::RefusalOf). Empty when it may be.
    static CString RefusalOf(const PictureSource& view, const CString& path);

    // False, with the reason, when the picture could not be written whole (the
    // view has none, the name has no known extension or is the scene file, the
    // file cannot be written, the picture cannot be drawn); the file at path
    // is then as it was. With transparent, a PNG's background pixels get
    // alpha 0 and an SVG has no background; the other formats ignore it.
    static bool Write(PictureSource& view, const CString& path, CString& reason,
                      bool transparent = false);
    // The picture of view, which has one, written to path in format, whatever
    // path's extension; false, with the reason, when the file could not be
    // written whole. Throws the CException of a picture that cannot be drawn.
    static bool WritePicture(PictureSource& view, const CString& path, const PictureFormat& format,
                             const Options& options, CString& reason);

    // A raster picture drawn, written to path in the raster format as
    // WritePicture writes a view's, camera being the CameraJson text a PNG
    // carries; it reads nothing but its arguments, so any thread may run it.
    static bool SavePicture(const PixelBuffer& drawn, const std::string& camera,
                            const CString& path, const PictureFormat& format,
                            const Options& options, CString& reason);

    // The picture with its background pixels (those of the colour of its
    // top-left pixel, which lies in the margin no line is drawn into) of
    // alpha 0; every other pixel as it is.
    static PixelBuffer WithoutBackground(const PixelBuffer& picture);

    // Why a view has no picture: "the picture of W × H pixels cannot be made".
    static std::string CannotBeMade(CSize size);
};
