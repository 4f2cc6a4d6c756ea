#pragma once

#include "app/common/PictureExport.h"
#include "platform/core/CString.h"
#include "platform/draw/PixelBuffer.h"

#include <future>
#include <string>

struct PictureFormat;

// The pictures of a sequence written on a thread of their own, one at a time
// and in order, while the next one is drawn: each file ends as writing them
// in turn would leave it, only the waits for the disk no longer hold up the
// drawing.
class FrameWriter {
public:
    FrameWriter() = default;
    // Waits for the picture being written.
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Starts writing picture to path as PictureExport::SavePicture writes it;
    // the one started before must be finished.
    void Start(PixelBuffer picture, std::string camera, const CString& path,
               const PictureFormat& format, const PictureExport::Options& options);
    // Waits for the picture started last, if any: false, with its name and
    // the reason, when it could not be written. Throws what the writing threw.
    bool Finish(CString& path, CString& reason);

private:
    struct Result {
        bool written = false;
        CString reason;
    };

    std::future<Result> m_pending;
    CString m_path;
};
