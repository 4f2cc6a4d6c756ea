/*
 * Loads a scene without a window and writes it as JSON to standard output; messages go to err, and
 * the result is the exit status, 0 or 1.
 */
#include "app/InfoRunner.h"

#include "app/HeadlessHost.h"
#include "app/SceneInfoWriter.h"
#include "app/StandardOutput.h"
#include "scene/COskeltDoc.h"

#include <memory>
#include <ostream>

int InfoRunner::Run(const std::string& scenePath, std::ostream& err) {
    HeadlessHost host(err);
    // Made from its class record, as the document template makes it.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(COskeltDoc)->CreateObject());
    auto* doc = static_cast<COskeltDoc*>(object.get());
    if (!doc->OpenDocumentFile(CString::FromUtf8(scenePath))) {
        return 1;
    }
    // Opening can succeed while the document holds a load error, so both are asked.
    if (!doc->GetLoadError().IsEmpty()) {
        return 1;
    }
    return StandardOutput::Write(SceneInfoWriter::Write(*doc), err) ? 0 : 1;
}
