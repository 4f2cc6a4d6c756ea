/*
 * Gives code that expects an application object its messages and colours without a window, and
 * loads scenes for it. A refused setting is reported through the same ShowMessage as other
 * messages, so it reaches the same stream.
 */
#include "app/cli/HeadlessHost.h"

#include "platform/draw/GdiConstants.h"

#include <ostream>

HeadlessHost::HeadlessHost(std::ostream& out) : m_out(out) {}

int HeadlessHost::ShowMessage(const CString& text, UINT /*type*/, const CString& detail) {
    m_out << "oskelt: " << text.ToUtf8();
    if (!detail.IsEmpty()) {
        m_out << ": " << detail.ToUtf8();
    }
    m_out << std::endl;
    // Nobody can answer here, so every message counts as confirmed.
    return IDOK;
}

bool HeadlessHost::GetSystemColor(int index, COLORREF& color) const {
    if (!m_dark || (index != COLOR_WINDOW && index != COLOR_WINDOWTEXT)) {
        return false;
    }
    color = index == COLOR_WINDOW ? kDarkWindow : kDarkText;
    return true;
}

std::unique_ptr<COskeltDoc>
HeadlessHost::OpenDocumentFile(const CString& path,
                               const std::vector<SceneSetting::Change>& settings,
                               const std::string& refusal) {
    std::unique_ptr<CObject> object(RUNTIME_CLASS(COskeltDoc)->CreateObject());
    // Ownership moves through release; the cast relies on the class record creating a COskeltDoc.
    std::unique_ptr<COskeltDoc> doc(static_cast<COskeltDoc*>(object.release()));
    if (!doc->OpenDocumentFile(path) || !doc->GetLoadError().IsEmpty()) {
        return nullptr;
    }
    if (!settings.empty()) {
        // The changes go into a copy, which reaches the document only through ApplyNumbers.
        SceneNumbers numbers = doc->GetNumbers();
        SceneSetting::Apply(settings, numbers);
        CString reason;
        if (!doc->ApplyNumbers(numbers, reason)) {
            ShowMessage(CString::FromUtf8(refusal), MB_ICONERROR, reason);
            return nullptr;
        }
    }
    return doc;
}
