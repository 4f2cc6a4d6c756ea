/*
 * Writes a view's picture to a file in the format its name or the caller chooses. Write is the
 * checked way in: it asks RefusalOf, makes sure a picture exists and turns exceptions into a
 * reason. WritePicture skips those checks and either has a vector format draw the view anew or
 * updates the raster picture and passes it to SavePicture. SavePicture needs no view, only the
 * pixels and the camera's text, which is stored with the picture.
 */
#include "app/common/PictureExport.h"

#include "platform/core/CAtomicFile.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/PictureFile.h"
#include "scene/COskeltDoc.h"
#include "view/CameraJson.h"
#include "view/PictureSource.h"

#include <string>

std::string PictureExport::KnownExtensions() {
    return PictureFormat::ExtensionList();
}

bool PictureExport::IsKnownName(const CString& path) {
    return PictureFormat::OfName(path) != nullptr;
}

std::string PictureExport::CannotBeMade(CSize size) {
    return "the picture of " + std::to_string(size.cx) + " \u00d7 " + std::to_string(size.cy) +
           " pixels cannot be made";
}

PixelBuffer PictureExport::WithoutBackground(const PixelBuffer& picture) {
    PixelBuffer out = picture.Copy();
    // A copy that came out null has no pixel to take the background from.
    if (out.IsNull()) {
        return out;
    }
    out.SetAlpha(true);
    // The top left pixel stands for the background. Only exact matches are cleared, wherever they
    // lie, so a pixel one shade off stays opaque.
    const Rgb32 background = out.Pixel(0, 0);
    // Keeps the colour and zeroes the top byte, the alpha: 0xFFFFFFFF becomes 0x00FFFFFF.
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

// An empty result means the file may be written. It also assures Write that the document exists
// and that the name has a known format, both of which Write uses without checking again.
CString PictureExport::RefusalOf(const PictureSource& view, const CString& path) {
    const COskeltDoc* doc = view.GetDocument();
    if (doc == nullptr) {
        return L"there is no picture";
    }
    if (!IsKnownName(path)) {
        return CString::FromUtf8("the name's extension is none of " + KnownExtensions());
    }
    // Writing over the scene would lose it.
    if (!doc->GetPathName().IsEmpty() && CFile::IsSameFile(path, doc->GetPathName())) {
        return L"it is the scene file";
    }
    return CAtomicFile::RefusalOf(path);
}

bool PictureExport::Write(PictureSource& view, const CString& path, CString& reason,
                          bool transparent) {
    reason = RefusalOf(view, path);
    if (!reason.IsEmpty()) {
        return false;
    }
    if (!view.GetPicture().IsValid()) {
        reason = CString::FromUtf8(CannotBeMade(view.GetPictureSize()));
        return false;
    }
    Options options;
    options.transparent = transparent;
    options.scenePath = view.GetDocument()->GetPathName().ToUtf8();
    try {
        return WritePicture(view, path, *PictureFormat::OfName(path), options, reason);
    } catch (CException* e) {
        reason = L"the picture cannot be drawn";
        if (!e->GetReason().IsEmpty()) {
            reason += L": " + e->GetReason();
        }
        // The handler owns the exception caught by pointer, so it is deleted once its reason has
        // been copied. WritePicture itself lets such exceptions through to its caller.
        e->Delete();
        return false;
    }
}

bool PictureExport::WritePicture(PictureSource& view, const CString& path,
                                 const PictureFormat& format, const Options& options,
                                 CString& reason) {
    // Transparency asked of a format that has none is dropped quietly, and the background stays.
    const bool transparent = options.transparent && format.transparency;
    if (format.IsVector()) {
        const COskeltDoc* doc = view.GetDocument();
        // In a document as large as the plain picture, as a raster one is.
        return format.vector(
            path, view.GetPictureSize(), doc->GetPictureSize(), doc->GetTitle(),
            [&](CDC& dc) { view.DrawPictureInto(dc, !transparent); }, reason);
    }
    // Must come before the picture and the camera are fetched, so that both show the view as it is
    // now.
    view.UpdatePicture();
    return SavePicture(view.GetPicture().GetImage(),
                       CameraJson::WritePicture(view.GetCamera(), options.scenePath), path, format,
                       options, reason);
}

bool PictureExport::SavePicture(const PixelBuffer& drawn, const std::string& camera,
                                const CString& path, const PictureFormat& format,
                                const Options& options, CString& reason) {
    const bool transparent = options.transparent && format.transparency;
    // The background goes before the thumbnail is fitted, because clearing needs exact colours and
    // a scaler that blends neighbouring pixels would alter them.
    PixelBuffer picture = transparent ? WithoutBackground(drawn) : drawn;
    if (options.thumbnail > 0) {
        if (options.fit == nullptr) {
            reason = L"no thumbnail can be made here";
            return false;
        }
        picture = options.fit(picture, options.thumbnail);
    }
    return PictureFile::Save(picture, path, format.id, reason, CameraJson::kPictureKey, camera);
}
