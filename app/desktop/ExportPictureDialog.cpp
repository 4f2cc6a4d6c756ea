/*
 * Asks for a file name with a save dialog and writes the view's picture there. One table, kLabels,
 * feeds it all: Filter and TransparentFilters walk it in the same order, so an index from one fits
 * the other, and its first entry gives the proposed extension. Run has PictureExport check a name
 * while the dialog is still open, and write only after OK.
 */
#include "app/desktop/ExportPictureDialog.h"

#include "app/common/PictureExport.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/window/CFileDialog.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"

#include <filesystem>
#include <string>

namespace {

constexpr ExportPictureDialog::Label kLabels[] = {
    {PictureFormat::Id::png, L"PNG Pictures"},
    {PictureFormat::Id::jpeg, L"JPEG Pictures"},
    {PictureFormat::Id::bmp, L"BMP Pictures"},
    {PictureFormat::Id::svg, L"SVG Pictures"},
};

// "*.jpg;*.jpeg"
std::string Patterns(const PictureFormat& format) {
    std::string patterns;
    for (std::string_view extension : format.extensions) {
        // An empty entry would add a bare "*."; it is skipped wherever it stands, as the separator
        // depends only on what is already collected.
        if (!extension.empty()) {
            patterns += patterns.empty() ? "*." : ";*.";
            patterns += extension;
        }
    }
    return patterns;
}

} // namespace

CString ExportPictureDialog::Filter() {
    CString filter;
    for (const Label& label : kLabels) {
        const CString patterns = CString::FromUtf8(Patterns(PictureFormat::Of(label.format)));
        filter += CString(label.text) + L" (" + patterns + L")|" + patterns + L"|";
    }
    // Each label ends in one bar; this extra one makes the pair that closes the list.
    return filter + L"|";
}

std::vector<int> ExportPictureDialog::TransparentFilters() {
    std::vector<int> filters;
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        if (PictureFormat::Of(kLabels[i].format).transparency) {
            filters.push_back(static_cast<int>(i));
        }
    }
    return filters;
}

void ExportPictureDialog::Run(COskeltView& view, CWnd* parent) {
    const COskeltDoc* doc = view.GetDocument();
    if (doc == nullptr) {
        return;
    }
    const PictureFormat& first = PictureFormat::Of(kLabels[0].format);
    const CString scene = doc->GetPathName();
    std::filesystem::path name = scene.IsEmpty() ? std::filesystem::path("picture")
                                                 : std::filesystem::path(scene.ToFileName());
    // A scene "scenes/a.txt" proposes "scenes/a.png", an unnamed one "picture.png".
    name.replace_extension(std::string(".") += first.extensions[0]);
    const CString extension = CString::FromUtf8(std::string(first.extensions[0]));
    const CString filter = Filter();
    CFileDialog dialog(FALSE, extension, CString::FromUtf8(name.native()), filter, parent);
    dialog.m_title = L"Export Picture";
    dialog.m_checkBoxText = L"Transparent background";
    dialog.m_checkBoxFilters = TransparentFilters();
    // Said before the dialog asks whether to replace the file.
    dialog.m_checkName = [&view](const CString& path) {
        // A false result keeps the dialog open for another name. The view is captured by
        // reference, which holds because the dialog lives no longer than this call.
        const CString refusal = PictureExport::RefusalOf(view, path);
        if (!refusal.IsEmpty()) {
            AfxMessageBoxWithDetail(L"Cannot export the picture to \"" + path + L"\"", MB_ICONERROR,
                                    refusal);
        }
        return refusal.IsEmpty();
    };
    if (dialog.DoModal() != IDOK) {
        return;
    }
    CString reason;
    // A name accepted in the dialog can still fail here, so this has a reason and a message of its
    // own.
    if (!PictureExport::Write(view, dialog.GetPathName(), reason, dialog.m_checkBoxChecked)) {
        AfxMessageBoxWithDetail(L"Cannot export the picture to \"" + dialog.GetPathName() + L"\"",
                                MB_ICONERROR, reason);
    }
}
