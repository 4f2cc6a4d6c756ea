// libFuzzer target: any bytes as a scene file. After every input the fresh
// document must hold either the complete scene or exactly the empty one, with
// a reason; anything else, and any escaping exception, is a finding.

#include "fuzz/FuzzSupport.h"
#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void CheckComplete(const COskeltDoc& doc, const SilentHost& host) {
    Require(host.messages == 0);
    Require(doc.GetLoadError().IsEmpty());
    Require(doc.GetWireframeCount() == 7);
    for (int i = 0; i < 7; ++i) {
        const COskeltDoc::Wireframe* w = doc.GetWireframe(i);
        if (i < 3) {
            Require(dynamic_cast<const COskeltDoc::Quadric*>(w) != nullptr);
        } else if (i < 6) {
            Require(dynamic_cast<const COskeltDoc::Line*>(w) != nullptr);
        } else {
            Require(dynamic_cast<const COskeltDoc::Box*>(w) != nullptr);
        }
        Require(w->GetTransform().isFinite());
    }
    Require(doc.GetSceneSize().isFinite());
    const CSize picture = doc.GetPictureSize();
    Require(picture.cx >= 0 && picture.cy >= 0);
}

void CheckEmpty(const COskeltDoc& doc, const SilentHost& host) {
    Require(host.messages == 1);
    Require(!doc.GetLoadError().IsEmpty());
    Require(doc.GetWireframeCount() == 0);
    Require(doc.GetPictureSize() == CSize(800, 600));
    Require(doc.GetR() == 0.01);
    Require(doc.GetD() == 1.0);
    // A fresh document: no load before this one set a scene size.
    Require(doc.GetSceneSize() == Vector3(0, 0, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilentHost host;
    std::unique_ptr<CObject> object(RUNTIME_CLASS(COskeltDoc)->CreateObject());
    auto* doc = dynamic_cast<COskeltDoc*>(object.get());
    Require(doc != nullptr);
    doc->SetMaxScenePoints(kFuzzMaxScenePoints);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CArchive ar(bytes, CArchive::load);
    doc->Serialize(ar);

    if (doc->GetWireframeCount() == 0) {
        CheckEmpty(*doc, host);
    } else {
        CheckComplete(*doc, host);
    }
    return 0;
}
