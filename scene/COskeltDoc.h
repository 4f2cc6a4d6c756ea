#pragma once

#include "math/Vector3.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CArray.h"
#include "platform/core/CDocument.h"
#include "platform/core/CSize.h"
#include "platform/core/CString.h"
#include "scene/Box.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "scene/SceneDescription.h"
#include "scene/SceneField.h"
#include "scene/Wireframe.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CArchive;

// The scene: three superquadrics, three axis segments and the bounding box,
// the list of what the view draws, the picture size and the mouse parameters
// r and d. It is filled only by Serialize, the scene-file loader.
//
// Editing: the document keeps the bytes of the file it read and where the
// file's 28 numbers stand in them. An edit (ApplyNumbers) writes the new
// numbers into those bytes (SceneWriter) and reads the result through the
// loader, so an edit takes exactly the checks a file takes and nothing reads
// a number but the loader. A save writes the same text (OnSaveDocument),
// which becomes the bytes that later edits change. A storing archive is still
// refused by Serialize.
//
// The drawing list points into m_quadrics and m_lines, whose elements move
// when the arrays grow: the arrays are filled completely before their
// addresses are taken, and ResetScene empties all three together.
class COskeltDoc : public CDocument {
    DECLARE_DYNCREATE(COskeltDoc)
    DECLARE_MESSAGE_MAP()

public:
    using Wireframe = ::Wireframe;
    using Line = ::Line;
    using Box = ::Box;
    using Quadric = ::Quadric;

    // The bound on the points, and on the polylines, of a scene's three
    // superquadrics together (the bounds pass computes every point once). The
    // reader's SceneReader::kMaxLineLength bounds the significant part of a
    // line.
    static constexpr std::int64_t kMaxScenePoints = 6000000;

    COskeltDoc() = default;
    ~COskeltDoc() override = default;

    BOOL OnNewDocument() override;
    void DeleteContents() override;

    // The loader. A malformed file is reported ("File is corrupt or has
    // invalid format", with the reason as detail) and leaves the empty scene;
    // no CException gets out. A storing archive is refused with a new
    // CInvalidArgException before anything changes.
    void Serialize(CArchive& ar) override;

    CSize GetPictureSize() const { return m_pictureSize; }
    double GetR() const { return m_r; }
    void SetR(double r) { m_r = r; }
    double GetD() const { return m_d; }
    void SetD(double d) { m_d = d; }
    Vector3 GetSceneSize() const { return m_sceneSize; }

    int GetWireframeCount() const { return m_wireframes.GetSize(); }
    // Entry i of the drawing list; outside 0 .. count - 1 throws a new
    // CInvalidArgException.
    Wireframe* GetWireframe(int i) const;

    // Empties the scene: no objects, a default box, 800 x 600, r 0.01, d 1.0.
    // The scene size stays as it was.
    void ResetScene();

    // Lowers the bound on the points (and on the polylines) of a scene's
    // superquadrics below kMaxScenePoints, as the fuzz targets do so that no
    // input costs seconds. It is never raised: the point count arithmetic
    // relies on the totals staying below it.
    void SetMaxScenePoints(std::int64_t bound) {
        m_maxScenePoints = bound < kMaxScenePoints ? bound : kMaxScenePoints;
    }

    // The most bytes of a file kept for editing; a larger file is only viewed.
    static constexpr std::size_t kMaxEditableBytes = std::size_t{16} << 20;

    // The numbers may be edited: a file was read whole and without a fault, or
    // the document is new (the numbers of SceneWriter::NewScene, whose scene
    // is built by the first edit).
    bool IsEditable() const { return m_editable; }
    // The numbers as edited; those of the file while nothing is.
    const SceneNumbers& GetNumbers() const { return m_numbers; }
    // The numbers of the file as read or last saved.
    const SceneNumbers& GetSavedNumbers() const { return m_layout.numbers; }
    // Rebuilds the scene from numbers as a load of the file with those numbers
    // would; the scene size, and so the camera's place, follow as on a reload.
    // False, with the loader's reason ("line 7: the number of meridians is
    // negative"), when the loader refuses them: then nothing changes. The
    // modified flag says whether the numbers differ from the saved ones.
    bool ApplyNumbers(const SceneNumbers& numbers, CString& reason);
    // The file as it would be saved now: the bytes read or last saved with the
    // edited numbers written in.
    std::string GetSceneText() const;

    // Writes GetSceneText() to path whole or not at all (CAtomicFile). A
    // failure is reported ("Cannot save the file ...", with the reason) and
    // changes nothing: FALSE. Otherwise the file's text is the one edits
    // change from now on, and the document is not modified.
    BOOL OnSaveDocument(const CString& path) override;
    // bytes are what this document last saved: a change of its file that a
    // reload need not follow.
    bool IsOwnSave(std::string_view bytes) const override;

    // Why the last load failed, naming the line ("line 7: expected 8 numbers,
    // found 7"); empty after a successful load.
    const CString& GetLoadError() const { return m_loadError; }

protected:
    // For documents made in code rather than read from a file, such as a
    // test's scene of a given extent; the program itself never calls it.
    void SetSceneSize(const Vector3& size) { m_sceneSize = size; }

private:
    // Keeps bytes, read as scene, as the file that edits change.
    void KeepText(std::string bytes, const SceneDescription& scene);
    // The objects of scene, built afresh; throws as the loader does.
    void BuildScene(const SceneDescription& scene);

    CArray<Quadric, const Quadric&> m_quadrics;
    Box m_box;
    CArray<Line, const Line&> m_lines;
    CArray<Wireframe*, Wireframe* const&> m_wireframes;
    CSize m_pictureSize{800, 600};
    double m_r = 0.01;
    double m_d = 1.0;
    Vector3 m_sceneSize;
    CString m_loadError;
    std::int64_t m_maxScenePoints = kMaxScenePoints;
    // The bytes read or last saved, where their numbers stand, the numbers
    // as edited and the scene they describe (built when m_built).
    std::string m_text;
    SceneDescription m_layout;
    SceneNumbers m_numbers{};
    SceneDescription m_current;
    bool m_editable = false;
    bool m_built = false;
    // m_text is what OnSaveDocument wrote.
    bool m_saved = false;
};
