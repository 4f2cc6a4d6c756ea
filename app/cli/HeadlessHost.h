#pragma once

#include "platform/core/CAppHost.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneSetting.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The application object of the command-line modes: every message goes to a
// stream (standard error) as one line, "oskelt: <message>: <detail>", and
// there is no recent-file list.
class HeadlessHost : public CAppHost {
public:
    explicit HeadlessHost(std::ostream& out);

    int ShowMessage(const CString& text, UINT type, const CString& detail) override;

    // With dark, the window's colours are those of a dark desktop theme
    // (kDarkWindow, kDarkText); otherwise the framework's light ones.
    void SetDark(bool dark) { m_dark = dark; }
    bool GetSystemColor(int index, COLORREF& color) const override;
    static constexpr COLORREF kDarkWindow = RGB(36, 36, 36);
    static constexpr COLORREF kDarkText = RGB(238, 238, 238);

    // Opens the scene at path as File > Open does, into a document made from
    // its class record as the document template makes it; null when the file
    // cannot be read or is corrupt, which the document has said through this
    // host. Then the changes of --set are applied to its numbers as an edit
    // in the window applies them (COskeltDoc::ApplyNumbers); null, with
    // refusal ("--set is refused") and the loader's reason said, when the
    // scene refuses them.
    std::unique_ptr<COskeltDoc>
    OpenDocumentFile(const CString& path, const std::vector<SceneSetting::Change>& settings = {},
                     const std::string& refusal = "--set is refused");

private:
    std::ostream& m_out;
    bool m_dark = false;
};
