// libFuzzer target: a scene and a few camera steps, then one paint through the
// view's own code. It looks for undefined conversions, pixels outside the
// picture and non-finite values that slip through clipping; any exception that
// leaves the paint is a finding too (a loaded scene has no bad index), and so
// is a picture that differs from the straightforward rebuild's by one pixel.
//
// Layout of an input: the steps are read from its end (the last byte counts
// them, each step's bytes come before that), and whatever is left at the front
// is the scene file. Seeds are scene files followed by a few step bytes.

#include "app/cli/CameraStep.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/CArchive.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/QtPixels.h"
#include "reference/StraightforwardRebuild.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/ParametersEditor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Larger pictures are skipped, not clamped: the picture size is the file's,
// and a clamp would have to rewrite the file. Big pictures only cost more
// pixels of the same clipped drawing.
constexpr int kMaxPictureSide = 256;
constexpr int kMaxSteps = 8;

// One step as the view receives it: a step of the command line, or a raw
// mouse message with any flags, which reaches states the steps never do (a
// move with the button up during a drag, a press without MK_LBUTTON).
struct Step {
    enum class Kind { camera, press, move, release, wheel } kind = Kind::camera;
    CameraStep camera;
    UINT flags = 0;
    CPoint point;
    short zDelta = 0;
};

double Real(FuzzedDataProvider& in) {
    // Mostly values a person would type, sometimes any finite double.
    return in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                            : in.ConsumeFloatingPointInRange<double>(-1000.0, 1000.0);
}

std::vector<Step> DecodeSteps(FuzzedDataProvider& in) {
    std::vector<Step> steps;
    const int count = in.ConsumeIntegralInRange<int>(0, kMaxSteps);
    for (int n = 0; n < count && in.remaining_bytes() > 0; ++n) {
        Step s;
        const int choice = in.ConsumeIntegralInRange<int>(0, 7);
        switch (choice) {
        case 0:
            s.camera.kind = CameraStep::Kind::turn;
            s.camera.dx = in.ConsumeIntegral<int>();
            s.camera.dy = in.ConsumeIntegral<int>();
            break;
        case 1:
            s.camera.kind = CameraStep::Kind::wheel;
            s.camera.zDelta = in.ConsumeIntegral<int>();
            break;
        case 2:
            s.camera.kind = CameraStep::Kind::params;
            s.camera.r = Real(in);
            s.camera.d = Real(in);
            s.camera.zNear = Real(in);
            s.camera.zFar = Real(in);
            // The dialog lets OK through only with these.
            if (!(s.camera.zNear > 0) || !(s.camera.zFar > s.camera.zNear)) {
                continue;
            }
            break;
        case 3:
            s.camera.kind = CameraStep::Kind::initialize;
            break;
        case 4:
        case 5:
        case 6:
            s.kind = choice == 4   ? Step::Kind::press
                     : choice == 5 ? Step::Kind::move
                                   : Step::Kind::release;
            s.flags = in.ConsumeIntegral<std::uint8_t>();
            s.point = CPoint(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
            break;
        default:
            s.kind = Step::Kind::wheel;
            s.zDelta = in.ConsumeIntegral<short>();
            break;
        }
        steps.push_back(s);
    }
    return steps;
}

// Confirms the Parameters dialog with the step's values.
class PresetEditor : public ParametersEditor {
public:
    explicit PresetEditor(const ViewParameters& values) : m_values(values) {}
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

// A step of the command line as --output gives it, through the window view's
// own handlers: a drag from the viewport's centre, wheel messages of 16 bits.
void ApplyCamera(COskeltView& view, const CameraStep& step) {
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
        int remaining = step.zDelta;
        do {
            const int part = std::clamp(remaining, -32760, 32760);
            view.OnMouseWheel(0, static_cast<short>(part), start);
            remaining -= part;
        } while (remaining != 0);
        break;
    }
    case CameraStep::Kind::params: {
        PresetEditor editor({step.r, step.d, step.zNear, step.zFar});
        view.SetParametersEditor(&editor);
        view.OnCmdMsg(COskeltView::ID_VIEW_PARAMETERS);
        view.SetParametersEditor(nullptr);
        break;
    }
    default:
        view.OnCmdMsg(COskeltView::ID_VIEW_INITIALIZE);
        break;
    }
}

void Apply(COskeltView& view, const Step& s) {
    switch (s.kind) {
    case Step::Kind::camera:
        ApplyCamera(view, s.camera);
        break;
    case Step::Kind::press:
        view.OnLButtonDown(s.flags, s.point);
        break;
    case Step::Kind::move:
        view.OnMouseMove(s.flags, s.point);
        break;
    case Step::Kind::release:
        view.OnLButtonUp(s.flags, s.point);
        break;
    case Step::Kind::wheel:
        view.OnMouseWheel(s.flags, s.zDelta, s.point);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole run: the targets' widgets need it.
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<Step> steps = DecodeSteps(in);
    const std::string scene = in.ConsumeRemainingBytesAsString();

    SilentHost host;
    std::unique_ptr<CObject> docObject(RUNTIME_CLASS(COskeltDoc)->CreateObject());
    auto* doc = static_cast<COskeltDoc*>(docObject.get());
    doc->SetMaxScenePoints(kFuzzMaxScenePoints);
    {
        CArchive ar(scene, CArchive::load);
        doc->Serialize(ar);
    }
    const CSize picture = doc->GetPictureSize();
    if (picture.cx > kMaxPictureSide || picture.cy > kMaxPictureSide) {
        return -1; // not worth keeping in the corpus
    }

    std::unique_ptr<CObject> viewObject(RUNTIME_CLASS(COskeltView)->CreateObject());
    auto* view = static_cast<COskeltView*>(viewObject.get());
    view->SetDocument(doc);
    view->OnInitialUpdate();
    Require(view->HasPicture() == (picture.cx > 0 && picture.cy > 0));
    for (const Step& s : steps) {
        Apply(*view, s);
    }

    // The window may be any size; the paint copies only the picture.
    QImage window(std::max(picture.cx, 1), std::max(picture.cy, 1), QImage::Format_RGB32);
    PixelBuffer dcPixels = QtPixels::Over(window);
    CPaintDC dc(dcPixels);
    view->OnDraw(&dc);
    Require(view->IsPictureValid());
    if (view->HasPicture()) {
        Require(view->GetPicture().GetSize() == picture);
        Require(QtPixels::Image(view->GetPicture().GetImage()) ==
                StraightforwardPicture(*view, *doc));

        // The same camera at a fractional device pixel ratio, and with smooth
        // lines there: the other roads of the drawing, on the same segments.
        view->SetScale(1.5);
        const CSize scaled = view->GetPictureSize();
        QImage large(scaled.cx, scaled.cy, QImage::Format_RGB32);
        PixelBuffer largeDCPixels = QtPixels::Over(large);
        CPaintDC largeDC(largeDCPixels);
        view->OnDraw(&largeDC);
        Require(QtPixels::Image(view->GetPicture().GetImage()) ==
                StraightforwardPicture(*view, *doc));
        view->SetSmoothLines(true);
        view->OnDraw(&largeDC);
        Require(view->IsPictureValid() && view->GetPicture().GetSize() == scaled);
    }
    return 0;
}
