/*
 * Runs one long-lived thread that draws scene pictures and passes them to the owner by swapping
 * bitmaps. Request stores a job under the monitor, Loop takes it once the state is idle and draws
 * without the lock, and the result stays finished or failed until Take or Stop sets the state back
 * to idle. That state also decides who may touch the thread's bitmap and context, which the lock
 * does not cover while a rebuild runs. The timings Take keeps feed CoarseStep.
 */
#include "view/BackgroundRebuild.h"

#include "platform/core/CException.h"
#include "platform/draw/CBrush.h"
#include "view/WireframeRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

BackgroundRebuild::BackgroundRebuild(WireframeRenderer& renderer, Done done)
    : m_renderer(renderer), m_done(std::move(done)) {
    // Started in the body, when all members exist, since Loop uses the monitor at once.
    m_thread = std::thread([this] { Loop(); });
}

BackgroundRebuild::~BackgroundRebuild() {
    {
        // The lock must be released before the join, because Loop needs it to see m_quit and
        // return. The cancel flag spares the join a whole picture's drawing.
        const Monitor::Lock lock = m_monitor.Enter();
        m_quit = true;
        m_cancel = true;
    }
    m_monitor.NotifyAll();
    m_thread.join();
    DiscardException(m_error);
    // The context goes before the picture it holds.
    m_dc.DeleteDC();
    m_picture.DeleteObject();
}

void BackgroundRebuild::Loop() {
    Monitor::Lock lock = m_monitor.Enter();
    for (;;) {
        // Waiting for idle too keeps a finished picture from being drawn over before it is taken.
        m_monitor.Wait(
            lock, [this] { return m_quit || (m_request.has_value() && m_state == State::idle); });
        if (m_quit) {
            return;
        }
        const Job job = std::move(*m_request);
        m_request.reset();
        m_state = State::running;
        // Cleared under the lock in the same step that takes the job. A Stop before this has
        // removed the request, and a Stop after it sets the flag again, so no cancel is lost.
        m_cancel = false;
        lock.unlock();

        bool drawn = false;
        std::exception_ptr failure;
        const auto started = std::chrono::steady_clock::now();
        double linesSeconds = 0;
        try {
            drawn = Draw(job, linesSeconds);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // Take.
            failure = std::current_exception();
        }

        lock.lock();
        if (!drawn && !failure) {
            // Stopped: the document or the picture's size changes.
            m_state = State::idle;
        } else {
            m_state = failure ? State::failed : State::finished;
            m_error = failure;
            m_doneState = job.state;
            m_doneScale = job.picture.GetScale();
            m_doneStep = job.picture.GetStep();
            m_doneSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            m_doneLinesSeconds = linesSeconds;
        }
        const bool tell = m_state != State::idle;
        m_monitor.NotifyAll();
        // The callback runs unlocked so that the owner can call Take in the meantime.
        if (tell && m_done) {
            lock.unlock();
            m_done();
            lock.lock();
        }
    }
}

bool BackgroundRebuild::Draw(const Job& job, double& linesSeconds) {
    const CSize size = job.picture.GetSize();
    // After a swap in Take this is the taker's old bitmap, which may have another size.
    if (!(m_picture.GetSize() == size)) {
        m_dc.DeleteDC();
        m_picture.DeleteObject();
        m_dc.CreateCompatibleDC(nullptr);
        m_picture.CreateCompatibleBitmap(&m_dc, size.cx, size.cy);
        m_picture.SetPixelRatio(job.picture.GetScale().GetRatio());
        m_dc.SelectObject(&m_picture);
    }
    CBrush background(job.picture.GetBackground());
    return job.picture.Draw(m_dc, &background, m_renderer, &m_cancel, &linesSeconds);
}

bool BackgroundRebuild::Request(ScenePicture picture, std::uint64_t state) {
    bool atOnce = false;
    {
        const Monitor::Lock lock = m_monitor.Enter();
        m_request.emplace(Job{std::move(picture), state});
        atOnce = m_state == State::idle;
    }
    m_monitor.NotifyAll();
    return atOnce;
}

bool BackgroundRebuild::IsBusy() {
    const Monitor::Lock lock = m_monitor.Enter();
    return m_state == State::running || m_request.has_value();
}

bool BackgroundRebuild::HasBegun() {
    const Monitor::Lock lock = m_monitor.Enter();
    return !m_request.has_value() && m_state != State::idle;
}

bool BackgroundRebuild::HasFailed() {
    const Monitor::Lock lock = m_monitor.Enter();
    return m_state == State::failed;
}

// A request behind an untaken result counts as busy too. Only Take or Stop can change that, so the
// owner then waits the full timeout.
void BackgroundRebuild::WaitWhileBusy(std::chrono::milliseconds timeout) {
    Monitor::Lock lock = m_monitor.Enter();
    m_monitor.WaitFor(lock, timeout,
                      [this] { return m_state != State::running && !m_request.has_value(); });
}

BackgroundRebuild::Handover BackgroundRebuild::Take(CBitmap& picture, CDC& dc,
                                                    const PixelScale* onlyScale,
                                                    std::uint64_t newest) {
    Handover handover;
    {
        const Monitor::Lock lock = m_monitor.Enter();
        // Only a finished picture is held back for its scale; a failure is taken whatever its
        // scale.
        if (m_state == State::finished && onlyScale != nullptr && !(m_doneScale == *onlyScale)) {
            return handover;
        }
        if (m_state != State::finished && m_state != State::failed) {
            return handover;
        }
        handover.state = m_doneState;
        handover.scale = m_doneScale;
        handover.step = m_doneStep;
        if (m_state == State::finished) {
            handover.kind = Handover::Kind::finished;
            // The pictures change places, so that a large one is not copied;
            // the thread draws the next one over the old, or makes one of the
            // next size.
            if (m_picture.IsValid()) {
                // Both contexts select their bitmap again after the swap, so that each draws into
                // the one it now belongs with.
                picture.Swap(m_picture);
                dc.SelectObject(&picture);
                m_dc.SelectObject(&m_picture);
                handover.swapped = true;
            }
            if (m_doneLinesSeconds > 0) {
                // A coarser picture's line time is scaled up by its step: 0.02 s at step 4 gives
                // 0.08 s for the exact one. If the whole took 0.03 s, 0.01 s is fixed cost.
                m_exactLinesSeconds = m_doneLinesSeconds * m_doneStep;
                m_fixedSeconds = std::max(m_doneSeconds - m_doneLinesSeconds, 0.0);
            }
            // The thread would start it as soon as it is told.
            if (m_request.has_value() && m_request->state != newest) {
                m_request.reset();
            }
        } else {
            handover.kind = Handover::Kind::failed;
            handover.error = std::exchange(m_error, nullptr);
            if (m_doneState != newest) {
                DiscardException(std::exchange(handover.error, nullptr));
            }
        }
        m_state = State::idle;
    }
    m_monitor.NotifyAll();
    return handover;
}

void BackgroundRebuild::Stop() {
    {
        Monitor::Lock lock = m_monitor.Enter();
        // Removed before the wait, which gives up the lock: Loop would otherwise start the request
        // as soon as the cancelled rebuild has gone idle.
        m_request.reset();
        m_cancel = true;
        m_monitor.Wait(lock, [this] { return m_state != State::running; });
        m_state = State::idle;
        DiscardException(std::exchange(m_error, nullptr));
    }
    m_monitor.NotifyAll();
}

PixelScale BackgroundRebuild::RenewPicture(CSize logicalSize, double ratio, bool fallBack) {
    Monitor::Lock lock = m_monitor.Enter();
    // This waits for a running rebuild without cancelling it, as the thread uses m_dc and
    // m_picture unlocked. Keeping the lock afterwards stops a new one from starting.
    m_monitor.Wait(lock, [this] { return m_state != State::running; });
    m_dc.DeleteDC();
    m_dc.CreateCompatibleDC(nullptr);
    return ScenePicture::MakeBitmap(m_picture, m_dc, logicalSize, ratio, fallBack);
}

int BackgroundRebuild::CoarseStep(double frameSeconds, int maxStep) const {
    if (!(m_exactLinesSeconds > 0)) {
        return 1;
    }
    // What the picture costs whatever its lines (clearing it, handing it
    // over) stays; the lines get what is left of the frame, or half of it.
    const double left = std::max(frameSeconds - m_fixedSeconds, frameSeconds / 2);
    // For a frame of 0.04 s and lines of 0.07 s, a fixed cost of 0.01 s leaves 0.03 s and gives
    // step 3. A fixed cost of 0.05 s leaves half the frame, 0.02 s, and gives step 4.
    const double step = std::ceil(m_exactLinesSeconds / left);
    return static_cast<int>(std::clamp(step, 1.0, static_cast<double>(maxStep)));
}
