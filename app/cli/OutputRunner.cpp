#include "app/cli/OutputRunner.h"

#include "app/cli/FramePattern.h"
#include "app/cli/FrameWriter.h"
#include "app/cli/HeadlessHost.h"
#include "app/common/CameraFile.h"
#include "app/common/PictureExport.h"
#include "platform/core/CAtomicFile.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/ThumbnailFit.h"
#include "scene/COskeltDoc.h"
#include "view/CameraJson.h"
#include "view/OffscreenView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

namespace {

// A thumbnail may grow the picture: it is bound as every picture is.
bool ThumbnailCanBeMade(const PixelBuffer& drawn, int box, std::ostream& err) {
    const CSize size = ThumbnailFit::Fitted(CSize(drawn.Width(), drawn.Height()), box);
    if (CBitmap::IsWithinBounds(size.cx, size.cy)) {
        return true;
    }
    err << "oskelt: the thumbnail of " << size.cx << " \u00d7 " << size.cy
        << " pixels cannot be made\n";
    return false;
}

LONG Clamped(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

// The reason a file may not be written at all, or empty.
CString RefusalOf(const CString& output, const CString& scene) {
    // Writing through a device node would replace it, and writing over the
    // scene would lose it.
    if (CString refusal = CAtomicFile::RefusalOf(output); !refusal.IsEmpty()) {
        return refusal;
    }
    if (CFile::IsSameFile(output, scene)) {
        return L"it is the scene file";
    }
    return {};
}

// The text of every --camera step's file, standard input read once, each
// checked as Paste Camera checks it; false, with the reason on err, when one
// will not do.
bool LoadCameras(std::vector<CameraStep>& steps, std::ostream& err) {
    std::optional<std::string> standardInput;
    for (CameraStep& step : steps) {
        if (step.kind != CameraStep::Kind::camera) {
            continue;
        }
        std::string reason;
        bool read = true;
        if (step.file == "-" && standardInput.has_value()) {
            step.text = *standardInput;
        } else {
            read = CameraFile::Read(step.file, step.text, reason);
            if (read && step.file == "-") {
                standardInput = step.text;
            }
        }
        Camera check;
        if (!read || !CameraJson::Read(step.text, check, reason)) {
            const std::string shown = step.file == "-" ? "standard input" : "\"" + step.file + "\"";
            err << "oskelt: --camera " << shown << ": " << CString::FromUtf8(reason).ToUtf8()
                << "\n";
            return false;
        }
    }
    return true;
}

// 2, with the reason on err, when one of output's names may not be written at
// all; checked for every name before the first picture is drawn, so that a
// refusal writes nothing.
int RefuseNames(const FramePattern& output, std::int64_t frames, const CString& scene,
                std::ostream& err) {
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const CString name = CString::FromUtf8(output.NameOf(frame));
        if (const CString refusal = RefusalOf(name, scene); !refusal.IsEmpty()) {
            err << "oskelt: cannot write the picture to \"" << name.ToUtf8()
                << "\": " << refusal.ToUtf8() << "\n";
            return 2;
        }
    }
    return 0;
}

// The steps applied in order, with a picture written after each when output
// is a sequence; false once a picture cannot be written.
bool ApplySteps(OffscreenView& view, const std::vector<CameraStep>& steps, bool sequence,
                const std::function<bool()>& write) {
    for (const CameraStep& step : steps) {
        const Matrix4 start = view.GetRotation();
        for (int i = 0; i < step.times; ++i) {
            if (step.kind == CameraStep::Kind::turntable) {
                OutputRunner::ApplyTurntableStep(view, step, start, i + 1);
            } else {
                OutputRunner::ApplyStep(view, step);
            }
            if (sequence && !write()) {
                return false;
            }
        }
    }
    return true;
}

// The frames of a run written in turn: a raster sequence's on a thread of
// their own while the next is drawn, the others here.
class Frames {
public:
    Frames(OffscreenView& view, const FramePattern& output, const PictureExport::Options& options,
           std::ostream& err)
        : m_view(view), m_output(output), m_options(options), m_err(err),
          // Qt's scaler of a thumbnail stays on the thread it was made on.
          m_apart(output.IsSequence() && !output.GetFormat().IsVector() && options.thumbnail == 0) {
    }

    // The next frame's picture written or started; false once one could not be.
    bool Write() {
        const CString name = CString::FromUtf8(m_output.NameOf(m_frame++));
        CString reason;
        if (m_apart) {
            m_view.UpdatePicture();
            if (!Finish()) {
                return false;
            }
            PixelBuffer picture;
            if (m_view.HandOverPicture(picture)) {
                m_writer.Start(std::move(picture),
                               CameraJson::WritePicture(m_view.GetCamera(), m_options.scenePath),
                               name, m_output.GetFormat(), m_options);
                return true;
            }
        }
        if (!PictureExport::WritePicture(m_view, name, m_output.GetFormat(), m_options, reason)) {
            Report(name, reason);
            return false;
        }
        return true;
    }

    // Waits for the frame being written; false, with the reason on err, when
    // it could not be.
    bool Finish() {
        CString name;
        CString reason;
        if (!m_writer.Finish(name, reason)) {
            Report(name, reason);
            return false;
        }
        return true;
    }

private:
    void Report(const CString& name, const CString& reason) {
        m_err << "oskelt: cannot write " << name.ToUtf8() << ": " << reason.ToUtf8() << "\n";
    }

    OffscreenView& m_view;
    const FramePattern& m_output;
    const PictureExport::Options& m_options;
    std::ostream& m_err;
    const bool m_apart;
    FrameWriter m_writer;
    std::int64_t m_frame = 0;
};

} // namespace

void OutputRunner::ApplyStep(OffscreenView& view, const CameraStep& step) {
    // Drags start at the picture's centre; only the movement matters.
    const CRect viewport = view.GetViewport();
    const CPoint start((viewport.left + viewport.right) / 2, (viewport.top + viewport.bottom) / 2);
    switch (step.kind) {
    case CameraStep::Kind::turn: {
        const CPoint end(Clamped(std::int64_t{start.x} + step.dx),
                         Clamped(std::int64_t{start.y} + step.dy));
        view.Drag(start, end, MK_LBUTTON);
        break;
    }
    case CameraStep::Kind::wheel: {
        // One wheel message carries a 16-bit delta: larger turns arrive as
        // several messages, as a fast wheel sends them.
        int remaining = step.zDelta;
        do {
            const int part = std::clamp(remaining, -32760, 32760);
            view.Wheel(static_cast<short>(part));
            remaining -= part;
        } while (remaining != 0);
        break;
    }
    case CameraStep::Kind::params: {
        // The command line has already refused what the dialog would refuse.
        view.SetParameters({step.r, step.d, step.zNear, step.zFar});
        break;
    }
    case CameraStep::Kind::initialize:
        view.Initialize();
        break;
    case CameraStep::Kind::view:
        view.ShowStandardView(step.view);
        break;
    case CameraStep::Kind::ortho:
        view.ToggleOrthographic();
        break;
    case CameraStep::Kind::pan: {
        const CPoint end(Clamped(std::int64_t{start.x} + step.dx),
                         Clamped(std::int64_t{start.y} + step.dy));
        view.Drag(start, end, MK_MBUTTON);
        break;
    }
    case CameraStep::Kind::rotate:
        view.Rotate(step.axis, step.degrees);
        break;
    case CameraStep::Kind::camera: {
        // Checked when it was read.
        std::string reason;
        view.ApplyCamera(step.text, reason);
        break;
    }
    case CameraStep::Kind::turntable:
        // One turn of 360 / frames; Run turns each frame from the start instead.
        view.Rotate(1, 360.0 / step.frames);
        break;
    }
}

void OutputRunner::ApplyTurntableStep(OffscreenView& view, const CameraStep& step,
                                      const Matrix4& start, int k) {
    view.SetRotation(start);
    view.Rotate(1, 360.0 * k / step.frames);
}

std::int64_t OutputRunner::FrameCount(const FramePattern& output,
                                      const std::vector<CameraStep>& steps) {
    std::int64_t frames = 1;
    if (output.IsSequence()) {
        for (const CameraStep& step : steps) {
            frames += step.times;
        }
    }
    return frames;
}

namespace {

// The pictures of view, the steps applied; the status to exit with.
int WriteFrames(OffscreenView& view, const FramePattern& output,
                const std::vector<CameraStep>& steps, const PictureExport::Options& options,
                std::ostream& err) {
    Frames frames(view, output, options, err);
    const auto write = [&frames] { return frames.Write(); };
    try {
        const bool sequence = output.IsSequence();
        const bool written = (!sequence || write()) && ApplySteps(view, steps, sequence, write) &&
                             (sequence || write());
        return frames.Finish() && written ? 0 : 1;
    } catch (CException* e) {
        // The frame before failed first, while this one was drawn.
        if (!frames.Finish()) {
            e->Delete();
            return 1;
        }
        err << "oskelt: the picture cannot be drawn";
        if (!e->GetReason().IsEmpty()) {
            err << ": " << e->GetReason().ToUtf8();
        }
        err << "\n";
        e->Delete();
        return 1;
    }
}

} // namespace

int OutputRunner::Run(const FramePattern& output, const std::string& scenePath,
                      const std::vector<CameraStep>& givenSteps, const Drawing& drawing,
                      std::ostream& err) {
    std::vector<CameraStep> steps = givenSteps;
    if (!LoadCameras(steps, err)) {
        return 1;
    }
    const CString scene = CString::FromUtf8(scenePath);
    if (const int refused = RefuseNames(output, FrameCount(output, steps), scene, err)) {
        return refused;
    }

    HeadlessHost host(err);
    host.SetDark(drawing.dark);
    const std::unique_ptr<COskeltDoc> doc =
        host.OpenDocumentFile(scene, drawing.settings, drawing.settingsRefusal);
    if (doc == nullptr) {
        return 1;
    }
    const auto view = std::make_unique<OffscreenView>(*doc, drawing.scale, drawing.smoothLines,
                                                      drawing.hiddenLines);
    view->Start();
    if (!view->HasPicture()) {
        err << "oskelt: " << PictureExport::CannotBeMade(view->GetPictureSize()) << "\n";
        return 1;
    }

    if (drawing.thumbnail > 0) {
        const PixelBuffer& drawn = view->GetPicture().GetImage();
        if (!ThumbnailCanBeMade(drawn, drawing.thumbnail, err)) {
            return 1;
        }
        if (drawing.fits != nullptr &&
            !drawing.fits(CSize(drawn.Width(), drawn.Height()), drawing.thumbnail,
                          drawing.transparent && output.GetFormat().transparency)) {
            return kElsewhere;
        }
    }
    PictureExport::Options options;
    options.transparent = drawing.transparent;
    options.thumbnail = drawing.thumbnail;
    options.fit = drawing.fit;
    options.scenePath = scenePath;
    return WriteFrames(*view, output, steps, options, err);
}
