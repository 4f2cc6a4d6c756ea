/*
 * Decides whether a view's picture may go to a given path and then writes it there, as vector
 * lines or as pixels. Write first asks RefusalOf, then splits by name: an SVG is drawn straight
 * into its own device context and finished there, while the other formats bring the off-screen
 * picture up to date and pass it to SaveRaster. Failures come back as a text in reason together
 * with false.
 */
#include "app/PictureExport.h"

#include "platform/core/CAtomicFile.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/draw/CSvgDC.h"
#include "platform/draw/PictureFile.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/CameraJson.h"

#include <string>

const char* PictureExport::KnownExtensions() {
    // PictureFile's and the SVG picture's.
    return ".png, .bmp, .ppm, .jpg, .jpeg or .svg";
}

bool PictureExport::IsKnownName(const CString& path) {
    return CSvgDC::IsSvgName(path) || PictureFile::FormatOfName(path).has_value();
}

PixelBuffer PictureExport::WithoutBackground(const PixelBuffer& picture) {
    PixelBuffer out = picture.Copy();
    if (out.IsNull()) {
        return out;
    }
    out.SetAlpha(true);
    // Read once before the loop, because pixel (0, 0) is itself the first one cleared. The match
    // is on all 32 bits and wherever the pixel lies, so areas enclosed by lines are cleared too.
    const Rgb32 background = out.Pixel(0, 0);
    // Only the top byte, the alpha, is dropped: 0xFFC0C0C0 becomes 0x00C0C0C0.
    const Rgb32 clear = background & 0x00FFFFFFu;
    for (int y = 0; y < out.Height(); ++y) {
        Rgb32* row = out.Row(y);
        for (int x = 0; x < out.Width(); ++x) {
            if (row[x] == background) {
                row[x] = clear;
            }
        }
    }
    return out;
}

CString PictureExport::RefusalOf(const COskeltView& view, const CString& path) {
    const COskeltDoc* doc = view.GetDocument();
    if (doc == nullptr) {
        return L"there is no picture";
    }
    if (!IsKnownName(path)) {
        return CString::FromUtf8(std::string("the name's extension is none of ") +
                                 KnownExtensions());
    }
    // Writing over the scene would lose it.
    if (!doc->GetPathName().IsEmpty() && CFile::IsSameFile(path, doc->GetPathName())) {
        return L"it is the scene file";
    }
    return CAtomicFile::RefusalOf(path);
}

bool PictureExport::Write(COskeltView& view, const CString& path, CString& reason,
                          bool transparent) {
    // An empty reason is the sign of consent, so whatever text the caller left in it is
    // overwritten here.
    reason = RefusalOf(view, path);
    if (!reason.IsEmpty()) {
        return false;
    }
    const COskeltDoc* doc = view.GetDocument();
    // The picture the view draws, at its device pixel ratio.
    const CSize size = view.GetPictureSize();
    if (!view.HasPicture()) {
        reason = CString::FromUtf8("the picture of " + std::to_string(size.cx) + " \u00d7 " +
                                   std::to_string(size.cy) + " pixels cannot be made");
        return false;
    }
    try {
        if (CSvgDC::IsSvgName(path)) {
            CSvgDC svg;
            // In a document as large as the plain picture, as a raster one is.
            if (!svg.Create(path, size, doc->GetTitle(), reason, doc->GetPictureSize())) {
                return false;
            }
            view.DrawPictureInto(svg, !transparent);
            return svg.Close(reason);
        }
        // Must come before GetImage below, which takes the off-screen picture as it stands.
        view.UpdatePicture();
    } catch (CException* e) {
        reason = L"the picture cannot be drawn";
        if (!e->GetReason().IsEmpty()) {
            reason += L": " + e->GetReason();
        }
        // The exception is held by pointer and has to be released here, after its reason has been
        // copied out.
        e->Delete();
        return false;
    }
    // The optional holds a value here: RefusalOf has turned away unknown extensions, and SVG names
    // have already returned.
    const PictureFile::Format format = *PictureFile::FormatOfName(path);
    const PixelBuffer& picture = view.GetPicture().GetImage();
    return SaveRaster(view,
                      transparent && format == PictureFile::Format::png ? WithoutBackground(picture)
                                                                        : picture,
                      path, format, doc->GetPathName().ToUtf8(), reason);
}

bool PictureExport::SaveRaster(const COskeltView& view, const PixelBuffer& picture,
                               const CString& path, PictureFile::Format format,
                               const std::string& scenePath, CString& reason) {
    // The camera is read at this moment, so a picture made earlier must be saved before the view
    // moves.
    return PictureFile::Save(picture, path, format, reason, CameraJson::kPictureKey,
                             CameraJson::WritePicture(view.GetCamera(), scenePath));
}
