#include "scene/COskeltDoc.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"
#include "platform/core/CInvalidArgException.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneReader.h"

IMPLEMENT_DYNCREATE(COskeltDoc, CDocument)

BEGIN_MESSAGE_MAP(COskeltDoc, CDocument)
END_MESSAGE_MAP()

namespace {

const wchar_t* const kCorruptMessage = L"File is corrupt or has invalid format";

} // namespace

BOOL COskeltDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return FALSE;
    }
    ResetScene();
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
    try {
        const SceneDescription scene = SceneReader(m_maxScenePoints).Read(ar);
        m_pictureSize = scene.pictureSize;
        m_r = scene.r;
        m_d = scene.d;
        m_sceneSize = SceneBuilder(m_quadrics, m_box, m_lines, m_wireframes).Build(scene);
    } catch (CException* e) {
        CString reason = e->GetReason();
        e->Delete();
        // Reset before the message: whatever paints while it is open sees the
        // empty scene, not a partly built one.
        ResetScene();
        m_loadError = reason.IsEmpty() ? CString(L"the scene could not be built") : reason;
        AfxMessageBoxWithDetail(kCorruptMessage, MB_ICONWARNING, m_loadError);
    }
}
