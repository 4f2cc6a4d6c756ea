// The PNG writer on the pictures of the example and of the dense scene
// (three superquadrics of M = P = 200, s = 4, 800 x 600), as --output draws
// them: the encoding and the writes to a file in the system's temporary
// folder, without the flush to the disk (the file is abandoned, not kept).
// On a large picture a second thread deflates the lower half: give the
// process 1 and 2 cores with taskset to see both.

#include "platform/core/CArchive.h"
#include "platform/core/CAtomicFile.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/PngWriter.h"
#include "scene/COskeltDoc.h"
#include "view/HiddenLineMode.h"
#include "view/OffscreenView.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void WritePng(benchmark::State& state, const char* text) {
    COskeltDoc doc;
    const std::string bytes(text);
    CArchive ar(bytes, CArchive::load);
    doc.Serialize(ar);
    OffscreenView view(doc, 1, false, HiddenLineMode::showAll);
    view.Start();
    view.UpdatePicture();
    const PixelBuffer& picture = view.GetPicture().GetImage();
    const CString path = CString::FromUtf8(
        (std::filesystem::temp_directory_path() / "oskelt-bench-picture.png").native());
    for (auto _ : state) {
        CAtomicFile file;
        CString reason;
        if (!file.Open(path, reason) || !PngWriter::Write(picture.Rows(), file, reason)) {
            state.SkipWithError(reason.ToUtf8().c_str());
            break;
        }
        file.Abort();
    }
    state.SetBytesProcessed(state.iterations() * picture.Width() * picture.Height() * 4);
}

void BM_WritePngOfTheExample(benchmark::State& state) {
    WritePng(state, "640 480\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
}
BENCHMARK(BM_WritePngOfTheExample)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WritePngOfTheDenseScene(benchmark::State& state) {
    WritePng(state, "800 600\n0.01 0.5\n1 1 1 1 1 200 200 4\n0.5 2 1 1 1 200 200 4\n"
                    "2 0.3 1 1 1 200 200 4\n");
}
BENCHMARK(BM_WritePngOfTheDenseScene)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
