#include "app/OutputRunner.h"

#include "app/HeadlessHost.h"
#include "app/PictureExport.h"
#include "platform/core/CAtomicFile.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/CSvgDC.h"
#include "platform/draw/PictureFile.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/ParametersEditor.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// Confirms the Parameters dialog with values given in advance; the command
// line has already refused what the dialog would refuse.
class PresetParametersEditor : public ParametersEditor {
public:
    explicit PresetParametersEditor(const ViewParameters& values) : m_values(values) {}
    int Edit(ViewParameters& values) override {
        values = m_values;
        return IDOK;
    }

private:
    ViewParameters m_values;
};

LONG Clamped(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

// Qt's own diagnostics (a missing runtime folder, fonts) are not this
// program's messages: standard error carries only what a script needs.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "oskelt: %s\n", text.toLocal8Bit().constData());
    }
}

// Qt wants a QApplication for widgets; the view's widget is never shown.
std::unique_ptr<QApplication> MakeApplication() {
    qInstallMessageHandler(DropQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "oskelt";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

void OutputRunner::ApplyStep(COskeltView& view, const CameraStep& step) {
    // Drags start at the picture's centre; only the movement matters.
    const CRect viewport = view.GetViewport();
    const CPoint start((viewport.left + viewport.right) / 2, (viewport.top + viewport.bottom) / 2);
    switch (step.kind) {
    case CameraStep::Kind::turn: {
        const CPoint end(Clamped(std::int64_t{start.x} + step.dx),
                         Clamped(std::int64_t{start.y} + step.dy));
        view.OnLButtonDown(MK_LBUTTON, start);
        view.OnMouseMove(MK_LBUTTON, end);
        view.OnLButtonUp(0, end);
        break;
    }
    case CameraStep::Kind::wheel: {
        // One wheel message carries a 16-bit delta: larger turns arrive as
        // several messages, as a fast wheel sends them.
        int remaining = step.zDelta;
        do {
            const int part = std::clamp(remaining, -32760, 32760);
            view.OnMouseWheel(0, static_cast<short>(part), start);
            remaining -= part;
        } while (remaining != 0);
        break;
    }
    case CameraStep::Kind::params: {
        PresetParametersEditor editor({step.r, step.d, step.zNear, step.zFar});
        view.SetParametersEditor(&editor);
        view.OnCmdMsg(COskeltView::ID_VIEW_PARAMETERS);
        view.SetParametersEditor(nullptr);
        break;
    }
    case CameraStep::Kind::initialize:
        view.OnCmdMsg(COskeltView::ID_VIEW_INITIALIZE);
        break;
    }
}

int OutputRunner::Run(const std::string& outputPath, const std::string& scenePath,
                      const std::vector<CameraStep>& steps, std::ostream& err) {
    const CString output = CString::FromUtf8(outputPath);
    const CString scene = CString::FromUtf8(scenePath);
    // Refused before anything is loaded or made: writing through a device node
    // would replace it, and writing over the scene would lose it.
    if (const CString refusal = CAtomicFile::RefusalOf(output); !refusal.IsEmpty()) {
        err << "oskelt: cannot write the picture to \"" << output.ToUtf8()
            << "\": " << refusal.ToUtf8() << "\n";
        return 2;
    }
    if (CFile::IsSameFile(output, scene)) {
        err << "oskelt: cannot write the picture to \"" << output.ToUtf8()
            << "\": it is the scene file\n";
        return 2;
    }

    const std::unique_ptr<QApplication> app = MakeApplication();
    HeadlessHost host(err);

    std::unique_ptr<CObject> docObject(RUNTIME_CLASS(COskeltDoc)->CreateObject());
    auto* doc = static_cast<COskeltDoc*>(docObject.get());
    if (!doc->OpenDocumentFile(scene) || !doc->GetLoadError().IsEmpty()) {
        return 1;
    }

    std::unique_ptr<CObject> viewObject(RUNTIME_CLASS(COskeltView)->CreateObject());
    auto* view = static_cast<COskeltView*>(viewObject.get());
    view->SetDocument(doc);
    view->OnInitialUpdate();
    const CSize size = doc->GetPictureSize();
    if (!view->HasPicture()) {
        err << "oskelt: the picture of " << size.cx << " \u00d7 " << size.cy
            << " pixels cannot be made\n";
        return 1;
    }
    try {
        for (const CameraStep& step : steps) {
            ApplyStep(*view, step);
        }
        if (CSvgDC::IsSvgName(output)) {
            CString reason;
            if (!PictureExport::Write(*view, output, reason)) {
                err << "oskelt: cannot write " << output.ToUtf8() << ": " << reason.ToUtf8()
                    << "\n";
                return 1;
            }
            return 0;
        }
        // What is written is the off-screen picture, not the paint's copy of
        // it: a one-pixel target (the copy is clipped to it) keeps a picture
        // of 64 Mi pixels from being held twice.
        QImage window(1, 1, QImage::Format_RGB32);
        CPaintDC dc(window);
        view->OnDraw(&dc);
    } catch (CException* e) {
        err << "oskelt: the picture cannot be drawn";
        if (!e->GetReason().IsEmpty()) {
            err << ": " << e->GetReason().ToUtf8();
        }
        err << "\n";
        e->Delete();
        return 1;
    }

    CString reason;
    if (!PictureFile::Save(view->GetPicture().GetImage(), output, PictureFile::Format::png,
                           reason)) {
        err << "oskelt: cannot write " << output.ToUtf8() << ": " << reason.ToUtf8() << "\n";
        return 1;
    }
    return 0;
}
