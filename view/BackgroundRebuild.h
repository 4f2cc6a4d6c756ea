#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "view/Monitor.h"
#include "view/PixelScale.h"
#include "view/ScenePicture.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

class WireframeRenderer;

// Rebuilds of a picture on a thread of its own: one at a time, the newest
// asked for, into a picture of the thread's. A newer request replaces one
// that waits; the one in progress is finished first. A finished or failed
// rebuild waits until its owner takes it (Take), which it is told of through
// the callback, on the thread; meanwhile no other starts. Stop cancels the
// one in progress at once and forgets the rest.
//
// The owner's calls are for one thread (the application's). The thread's
// picture is the thread's while a rebuild runs, the owner's otherwise.
class BackgroundRebuild {
public:
    // Called on the thread, without the lock, after a rebuild has finished or
    // failed; not after one that was cancelled.
    using Done = std::function<void()>;

    // What Take found.
    struct Handover {
        enum class Kind { none, finished, failed };
        Kind kind = Kind::none;
        // The state the picture was asked for with, and its scale and step.
        std::uint64_t state = 0;
        PixelScale scale;
        int step = 1;
        // The picture changed places with the taker's.
        bool swapped = false;
        // What a failed rebuild of the newest state threw; the taker's to
        // rethrow or discard.
        std::exception_ptr error;
    };

    // The renderer is the thread's alone while a rebuild runs. Not owned.
    BackgroundRebuild(WireframeRenderer& renderer, Done done);
    BackgroundRebuild(const BackgroundRebuild&) = delete;
    BackgroundRebuild& operator=(const BackgroundRebuild&) = delete;
    // Cancels the rebuild in progress and ends the thread.
    ~BackgroundRebuild();

    // Asks for picture, of the owner's state state (a number that grows with
    // every change). True when it starts at once, false when it waits for the
    // rebuild in progress or one not yet taken.
    bool Request(ScenePicture picture, std::uint64_t state);

    // A rebuild is under way or waits to start.
    bool IsBusy();
    // The last request has begun: it is under way, or finished or failed and
    // waits to be taken. A request not yet begun is replaced by a newer one.
    bool HasBegun();
    // A failed rebuild waits to be taken.
    bool HasFailed();
    // Waits at most timeout while a rebuild is under way or waits to start.
    void WaitWhileBusy(std::chrono::milliseconds timeout);

    // Takes a finished rebuild: its picture changes places with picture,
    // selected into dc (when it has one: a picture that could not be made is
    // not handed over), and the thread draws the next over the old one. With
    // onlyScale, one of another scale is left waiting. A request waiting to
    // start of a state other than newest is forgotten: the owner asks for
    // the newest. A failure of a state other than newest is discarded.
    Handover Take(CBitmap& picture, CDC& dc, const PixelScale* onlyScale, std::uint64_t newest);

    // Cancels the rebuild in progress, waits until it has stopped, and
    // forgets what waits, asked for, finished or failed.
    void Stop();

    // The thread's picture anew, at ratio (MakeBitmap), for the next rebuild
    // to draw into while the owner shows its own: its scale.
    PixelScale RenewPicture(CSize logicalSize, double ratio, bool fallBack);

    // The step of a coarser picture whose lines take at most about a frame,
    // from the times of the last finished rebuild: 1 before there is one.
    int CoarseStep(double frameSeconds, int maxStep) const;

private:
    enum class State { idle, running, finished, failed };
    struct Job {
        ScenePicture picture;
        std::uint64_t state;
    };

    void Loop();
    // Draws job into m_picture, the lock not held; false when cancelled.
    bool Draw(const Job& job, double& linesSeconds);

    WireframeRenderer& m_renderer;
    Done m_done;

    // Guards everything below but the cancel flag, the pictures and the
    // owner's timings.
    Monitor m_monitor;
    std::optional<Job> m_request;
    State m_state = State::idle;
    bool m_quit = false;
    // Of the last finished or failed rebuild.
    std::uint64_t m_doneState = 0;
    PixelScale m_doneScale;
    int m_doneStep = 1;
    double m_doneSeconds = 0;
    double m_doneLinesSeconds = 0;
    std::exception_ptr m_error;

    std::atomic<bool> m_cancel{false};
    CDC m_dc;
    CBitmap m_picture;

    // The owner's, from the last rebuild taken: the time the lines of the
    // exact picture take (estimated from a coarser one), and the rest.
    double m_exactLinesSeconds = 0;
    double m_fixedSeconds = 0;

    std::thread m_thread;
};
