#include "app/cli/FrameWriter.h"

#include <utility>

FrameWriter::~FrameWriter() {
    if (m_pending.valid()) {
        m_pending.wait();
    }
}

void FrameWriter::Start(PixelBuffer picture, std::string camera, const CString& path,
                        const PictureFormat& format, const PictureExport::Options& options) {
    m_path = path;
    m_pending =
        std::async(std::launch::async, [picture = std::move(picture), camera = std::move(camera),
                                        path, &format, options]() mutable {
            // Let go of the pixels as soon as they are written, not when the
            // future goes: the view draws into them again once nobody holds them.
            const PixelBuffer held = std::move(picture);
            Result result;
            result.written =
                PictureExport::SavePicture(held, camera, path, format, options, result.reason);
            return result;
        });
}

bool FrameWriter::Finish(CString& path, CString& reason) {
    if (!m_pending.valid()) {
        return true;
    }
    std::future<Result> pending = std::move(m_pending);
    Result result = pending.get();
    if (result.written) {
        return true;
    }
    path = m_path;
    reason = result.reason;
    return false;
}
