#include "scene/COskeltDoc.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"
#include "platform/core/CAtomicFile.h"
#include "platform/core/CInvalidArgException.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

#include <string_view>
#include <utility>

IMPLEMENT_DYNCREATE(COskeltDoc, CDocument)

BEGIN_MESSAGE_MAP(COskeltDoc, CDocument)
END_MESSAGE_MAP()

namespace {

const wchar_t* const kCorruptMessage = L"File is corrupt or has invalid format";

// Reads the whole of text as a scene file; throws as the loader does.
SceneDescription ReadText(std::string_view text, std::int64_t maxScenePoints) {
    CArchive ar(text, CArchive::load);
    return SceneReader(maxScenePoints).Read(ar);
}

} // namespace

BOOL COskeltDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return FALSE;
    }
    ResetScene();
    // The numbers a new scene starts from; nothing is drawn until an edit.
    std::string text = SceneWriter::NewScene();
    const SceneDescription scene = ReadText(text, m_maxScenePoints);
    KeepText(std::move(text), scene);
    m_built = false;
    m_saved = false;
    return TRUE;
}

void COskeltDoc::DeleteContents() {
    m_loadError.Empty();
    CDocument::DeleteContents();
}

COskeltDoc::Wireframe* COskeltDoc::GetWireframe(int i) const {
    if (i < 0 || i >= GetWireframeCount()) {
        throw new CInvalidArgException();
    }
    return m_wireframes[i];
}

void COskeltDoc::ResetScene() {
    m_wireframes.RemoveAll();
    m_quadrics.RemoveAll();
    m_lines.RemoveAll();
    m_box = Box();
    m_pictureSize = CSize(800, 600);
    m_r = 0.01;
    m_d = 1.0;
    m_loadError.Empty();
}

void COskeltDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        throw new CInvalidArgException(L"scene files are only read");
    }
    ResetScene();
    m_editable = false;
    m_built = false;
    m_saved = false;
    try {
        std::string bytes;
        SceneReader reader(m_maxScenePoints);
        reader.KeepBytes(&bytes, kMaxEditableBytes);
        const SceneDescription scene = reader.Read(ar);
        BuildScene(scene);
        // The rest of the file, which the loader never reads, is kept so that
        // a save writes it back; a file too large for that is only viewed.
        char buffer[4096];
        UINT count = 0;
        while (bytes.size() <= kMaxEditableBytes && (count = ar.Read(buffer, sizeof buffer)) != 0) {
            bytes.append(buffer, count);
        }
        if (bytes.size() <= kMaxEditableBytes) {
            KeepText(std::move(bytes), scene);
        }
    } catch (CException* e) {
        CString reason = e->GetReason();
        e->Delete();
        // Reset before the message: whatever paints while it is open sees the
        // empty scene, not a partly built one.
        ResetScene();
        m_editable = false;
        m_built = false;
        m_loadError = reason.IsEmpty() ? CString(L"the scene could not be built") : reason;
        AfxMessageBoxWithDetail(kCorruptMessage, MB_ICONWARNING, m_loadError);
    }
}

void COskeltDoc::KeepText(std::string bytes, const SceneDescription& scene) {
    m_text = std::move(bytes);
    m_layout = scene;
    m_current = scene;
    m_numbers = scene.numbers;
    m_editable = true;
    m_built = true;
}

void COskeltDoc::BuildScene(const SceneDescription& scene) {
    m_wireframes.RemoveAll();
    m_quadrics.RemoveAll();
    m_lines.RemoveAll();
    m_box = Box();
    m_built = false;
    m_sceneSize = SceneBuilder(m_quadrics, m_box, m_lines, m_wireframes).Build(scene);
    m_pictureSize = scene.pictureSize;
    m_r = scene.r;
    m_d = scene.d;
    m_built = true;
}

bool COskeltDoc::ApplyNumbers(const SceneNumbers& numbers, CString& reason) {
    if (!m_editable) {
        reason = L"the scene has no file that can be edited";
        return false;
    }
    const std::string text = SceneWriter::Write(m_text, m_layout, numbers);
    SceneDescription scene;
    try {
        scene = ReadText(text, m_maxScenePoints);
    } catch (CException* e) {
        reason = e->GetReason();
        e->Delete();
        return false;
    }
    // A number written where the loader then reads another would save a file
    // that does not say what the panel shows.
    if (!SceneField::Same(scene.numbers, numbers)) {
        reason = L"the numbers do not read back as they were written";
        return false;
    }
    const bool wasBuilt = m_built;
    try {
        BuildScene(scene);
    } catch (CException* e) {
        reason = e->GetReason();
        e->Delete();
        // The scene before was built from numbers the builder took.
        if (wasBuilt) {
            BuildScene(m_current);
        } else {
            ResetScene();
            m_built = false;
        }
        return false;
    }
    m_current = scene;
    m_numbers = numbers;
    SetModifiedFlag(SceneField::Same(m_numbers, m_layout.numbers) ? FALSE : TRUE);
    return true;
}

std::string COskeltDoc::GetSceneText() const {
    return SceneWriter::Write(m_text, m_layout, m_numbers);
}

BOOL COskeltDoc::OnSaveDocument(const CString& path) {
    if (!m_editable) {
        AfxMessageBoxWithDetail(L"Cannot save the file \"" + path + L"\"", MB_ICONERROR,
                                L"the scene was not read whole from a file");
        return FALSE;
    }
    std::string text = GetSceneText();
    CAtomicFile file;
    CString reason;
    if (!file.Open(path, reason) || !file.Write(text.data(), text.size()) || !file.Commit()) {
        if (reason.IsEmpty()) {
            reason = file.GetError();
        }
        AfxMessageBoxWithDetail(L"Cannot save the file \"" + path + L"\"", MB_ICONERROR, reason);
        return FALSE;
    }
    // The text written is the one m_current was read from.
    const bool built = m_built;
    const SceneDescription scene = m_current;
    KeepText(std::move(text), scene);
    m_built = built;
    m_saved = true;
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool COskeltDoc::IsOwnSave(std::string_view bytes) const {
    return m_saved && m_editable && bytes == m_text;
}
