/*
 * Opens the scene in a windowless host with the settings applied, then builds the whole JSON text
 * in memory before sending it, so a scene that will not open prints none of it.
 */
#include "app/cli/InfoRunner.h"

#include "app/cli/HeadlessHost.h"
#include "app/cli/SceneInfoWriter.h"
#include "app/cli/StandardOutput.h"

#include <memory>
#include <ostream>

int InfoRunner::Run(const std::string& scenePath, std::ostream& err,
                    const std::vector<SceneSetting::Change>& settings, const std::string& refusal) {
    HeadlessHost host(err);
    const std::unique_ptr<COskeltDoc> doc =
        host.OpenDocumentFile(CString::FromUtf8(scenePath), settings, refusal);
    if (doc == nullptr) {
        return 1;
    }
    return StandardOutput::Write(SceneInfoWriter::Write(*doc), err) ? 0 : 1;
}
