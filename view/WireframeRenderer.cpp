#include "view/WireframeRenderer.h"

#include "platform/core/CException.h"
#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/Monitor.h"
#include "view/SegmentProjector.h"
#include "view/WorkerThreads.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace {

// A run of segments of one polyline.
struct Piece {
    int polyline;
    int first;
    int count;
};

struct Chunk {
    int item = 0;
    std::vector<Piece> pieces;
};

// Walks the items' segments in drawing order, a chunk at a time.
class ChunkCursor {
public:
    ChunkCursor(const std::vector<WireframeRenderer::Item>& items, int chunkSegments)
        : m_items(items), m_chunkSegments(chunkSegments) {}

    // The next chunk, false after the last. Each item gives at least one.
    bool Next(Chunk& chunk) {
        if (m_item >= static_cast<int>(m_items.size())) {
            return false;
        }
        const Wireframe& w = *m_items[m_item].wireframe;
        if (!m_started) {
            m_polylines = w.GetPolylineCount();
            m_polyline = 0;
            m_segment = 0;
            m_segments = -1;
            m_started = true;
        }
        chunk.item = m_item;
        chunk.pieces.clear();
        int budget = m_chunkSegments;
        while (budget > 0 && m_polyline < m_polylines) {
            if (m_segments < 0) {
                m_segments = std::max(w.GetPointCount(m_polyline) - 1, 0);
            }
            const int take = std::min(m_segments - m_segment, budget);
            if (take > 0) {
                chunk.pieces.push_back({m_polyline, m_segment, take});
                m_segment += take;
                budget -= take;
            }
            if (m_segment >= m_segments) {
                ++m_polyline;
                m_segment = 0;
                m_segments = -1;
            }
        }
        if (m_polyline >= m_polylines) {
            ++m_item;
            m_started = false;
        }
        return true;
    }

private:
    const std::vector<WireframeRenderer::Item>& m_items;
    int m_chunkSegments;
    int m_item = 0;
    bool m_started = false;
    int m_polylines = 0;
    int m_polyline = 0;
    int m_segment = 0;
    int m_segments = -1; // of m_polyline; -1 until asked
};

struct Slot {
    Chunk chunk;
    PixelPolylines lines;
    PixelPolylines hidden;
    bool ready = false;
    int bandsLeft = 0; // bands that have yet to draw it
};

// What the threads of one Render share; everything but the slots' contents
// is guarded by monitor. A slot belongs to the thread that took its chunk until
// it is ready, then to the bands, which only read it, until the last band
// has drawn it.
struct Shared {
    Shared(const Camera& c, const std::vector<WireframeRenderer::Item>& i, int chunkSegments,
           std::vector<Slot>& slotStore, int bands, const WireframeRenderer::BandDrawer& d,
           const std::atomic<bool>* stop, const HiddenLines* hiddenLines,
           const WireframeRenderer::BandDrawer& hiddenDrawer)
        : camera(c), items(i), drawer(d), cancel(stop), hiddenLines(hiddenLines),
          hiddenDrawer(hiddenDrawer), cursor(i, chunkSegments), slots(slotStore),
          next(static_cast<std::size_t>(bands), 0), busy(static_cast<std::size_t>(bands), false) {}

    const Camera& camera;
    const std::vector<WireframeRenderer::Item>& items;
    const WireframeRenderer::BandDrawer& drawer;
    const std::atomic<bool>* cancel;
    // How the segments are split by visibility, if they are.
    const HiddenLines* hiddenLines;
    const WireframeRenderer::BandDrawer& hiddenDrawer;

    Monitor monitor;
    ChunkCursor cursor;
    std::vector<Slot>& slots;
    std::int64_t taken = 0;         // chunks taken from the cursor
    std::int64_t freed = 0;         // chunks every band has drawn, in order
    std::vector<std::int64_t> next; // of each band, the chunk it draws next
    std::vector<bool> busy;         // a thread draws into the band
    bool exhausted = false;
    bool stop = false;
    bool cancelled = false;
    std::exception_ptr error;

    Slot& SlotOf(std::int64_t chunk) {
        return slots[static_cast<std::size_t>(chunk % static_cast<std::int64_t>(slots.size()))];
    }

    // The first failure is passed on; framework exceptions after it are
    // deleted, as whoever catches one must.
    void Fail(std::exception_ptr e) {
        if (!error) {
            error = std::move(e);
        } else {
            DiscardException(std::move(e));
        }
        stop = true;
        monitor.NotifyAll();
    }

    // The band that is free and has a projected chunk to draw, the one
    // furthest behind first, so that the oldest slot is freed soonest; -1
    // when there is none.
    int BandToDraw() {
        int best = -1;
        for (int b = 0; b < static_cast<int>(next.size()); ++b) {
            const auto k = static_cast<std::size_t>(b);
            if (!busy[k] && next[k] < taken && SlotOf(next[k]).ready &&
                (best < 0 || next[k] < next[static_cast<std::size_t>(best)])) {
                best = b;
            }
        }
        return best;
    }

    bool Finished() const {
        return exhausted &&
               std::all_of(next.begin(), next.end(), [this](std::int64_t n) { return n == taken; });
    }
};

// Draws band's next chunk; the lock is held on entry and on return. False
// after a failure.
bool DrawBand(Shared& s, Monitor::Lock& lock, int band) {
    const auto b = static_cast<std::size_t>(band);
    Slot& slot = s.SlotOf(s.next[b]);
    s.busy[b] = true;
    lock.unlock();
    std::exception_ptr error;
    try {
        if (s.hiddenDrawer) {
            s.hiddenDrawer(slot.chunk.item, slot.hidden, band);
        }
        s.drawer(slot.chunk.item, slot.lines, band);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    s.busy[b] = false;
    ++s.next[b];
    if (--slot.bandsLeft == 0) {
        slot.ready = false;
        s.freed = *std::min_element(s.next.begin(), s.next.end());
    }
    if (error) {
        s.Fail(error);
        return false;
    }
    // A slot may be free, or the band may take its next chunk.
    s.monitor.NotifyAll();
    return true;
}

// Takes the next chunk and projects it into a free slot; the lock is held on
// entry and on return. False after a failure.
bool ProjectChunk(Shared& s, Monitor::Lock& lock, std::optional<SegmentProjector>& projector,
                  int& projectorItem) {
    Slot& slot = s.SlotOf(s.taken);
    bool more = false;
    try {
        more = s.cursor.Next(slot.chunk);
    } catch (...) {
        s.Fail(std::current_exception());
        return false;
    }
    if (!more) {
        s.exhausted = true;
        s.monitor.NotifyAll();
        return true;
    }
    ++s.taken;
    lock.unlock();
    std::exception_ptr error;
    try {
        slot.lines.Clear();
        slot.hidden.Clear();
        const Chunk& chunk = slot.chunk;
        const WireframeRenderer::Item& item = s.items[static_cast<std::size_t>(chunk.item)];
        if (!chunk.pieces.empty() && projectorItem != chunk.item) {
            projector.emplace(s.camera, item.matrix);
            projector->SetHiddenLines(s.hiddenLines, chunk.item);
            projectorItem = chunk.item;
        }
        PixelPolylines* hidden = s.hiddenDrawer ? &slot.hidden : nullptr;
        for (const Piece& piece : chunk.pieces) {
            projector->Project(*item.wireframe, piece.polyline, piece.first, piece.count,
                               slot.lines, hidden);
        }
        // A single band draws every line, and passes over no run.
        if (s.next.size() > 1) {
            slot.lines.IndexRuns();
            slot.hidden.IndexRuns();
        }
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    if (error) {
        s.Fail(error);
        return false;
    }
    slot.ready = true;
    slot.bandsLeft = static_cast<int>(s.next.size());
    s.monitor.NotifyAll();
    return true;
}

void Work(Shared& s) {
    // On the thread's own stack: a rebuild allocates nothing per chunk.
    std::optional<SegmentProjector> projector;
    int projectorItem = -1;
    Monitor::Lock lock = s.monitor.Enter();
    while (!s.stop) {
        if (s.cancel != nullptr && s.cancel->load(std::memory_order_relaxed)) {
            s.cancelled = true;
            s.stop = true;
            s.monitor.NotifyAll();
            break;
        }
        // Drawing first frees the slots the projection waits for.
        if (const int band = s.BandToDraw(); band >= 0) {
            if (!DrawBand(s, lock, band)) {
                break;
            }
            continue;
        }
        if (!s.exhausted && s.taken < s.freed + static_cast<std::int64_t>(s.slots.size())) {
            if (!ProjectChunk(s, lock, projector, projectorItem)) {
                break;
            }
            continue;
        }
        if (s.Finished()) {
            s.stop = true;
            s.monitor.NotifyAll();
            break;
        }
        s.monitor.WaitForChange(lock);
    }
}

} // namespace

struct WireframeRenderer::Storage {
    std::vector<Slot> slots;
};

WireframeRenderer::WireframeRenderer(WorkerThreads& threads)
    : m_threads(threads), m_storage(std::make_unique<Storage>()) {}

WireframeRenderer::~WireframeRenderer() = default;

void WireframeRenderer::RunParts(int threads, int parts,
                                 const std::function<void(int part)>& part) {
    if (threads <= 1) {
        for (int k = 0; k < parts; ++k) {
            part(k);
        }
        return;
    }
    std::atomic<int> next{0};
    m_threads.Run(threads, [&] {
        for (int k = next++; k < parts; k = next++) {
            part(k);
        }
    });
}

int WireframeRenderer::ThreadsFor(const std::vector<Item>& items) const {
    const int wanted = m_threadCount > 0 ? m_threadCount : WorkerThreads::MachineCount();
    if (wanted <= 1) {
        return 1;
    }
    // Counted only as far as it takes to see that there is work for two.
    std::int64_t segments = 0;
    const std::int64_t enough = 2 * std::int64_t{m_chunkSegments};
    for (const Item& item : items) {
        const int polylines = item.wireframe->GetPolylineCount();
        for (int j = 0; j < polylines && segments < enough; ++j) {
            segments += std::max(item.wireframe->GetPointCount(j) - 1, 0);
        }
        if (segments >= enough) {
            return wanted;
        }
    }
    return 1;
}

bool WireframeRenderer::Render(const Camera& camera, const std::vector<Item>& items,
                               const Drawer& drawer, const std::atomic<bool>* cancel) {
    return Render(
        camera, items, 1,
        [&drawer](int item, const PixelPolylines& lines, int) { drawer(item, lines); }, cancel);
}

bool WireframeRenderer::Render(const Camera& camera, const std::vector<Item>& items, int bands,
                               const BandDrawer& drawer, const std::atomic<bool>* cancel) {
    const int threads = ThreadsFor(items);
    bands = std::max(bands, 1);
    // Kept from one rebuild to the next with what their buffers grew to. A
    // band that falls behind holds its slots, and the chunks of a scene's
    // polylines often lie in a few bands one after another (the parallels of
    // a superquadric): eight a thread keep the others busy meanwhile.
    std::vector<Slot>& slots = m_storage->slots;
    slots.resize(static_cast<std::size_t>(bands > 1 ? 8 * threads : 2 * threads));
    for (Slot& slot : slots) {
        slot.ready = false;
        slot.bandsLeft = 0;
    }
    Shared shared(camera, items, m_chunkSegments, slots, bands, drawer, cancel, m_hiddenLines,
                  m_hiddenDrawer);
    const std::function<void()> task = [&shared] { Work(shared); };
    m_threads.Run(threads, task);
    if (shared.error) {
        std::rethrow_exception(shared.error);
    }
    return !shared.cancelled;
}
