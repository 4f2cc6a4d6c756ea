#include "view/WireframeRenderer.h"

#include "platform/core/CException.h"
#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/SegmentProjector.h"
#include "view/WorkerThreads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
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
};

// What the threads of one Render share; everything but the slots' contents
// is guarded by mutex. A slot belongs to the thread that took its chunk until
// it is ready, then to the drawer.
struct Shared {
    Shared(const std::vector<WireframeRenderer::Item>& items, int chunkSegments,
           std::vector<Slot>& slotStore)
        : cursor(items, chunkSegments), slots(slotStore) {}

    std::mutex mutex;
    std::condition_variable changed;
    ChunkCursor cursor;
    std::vector<Slot>& slots;
    std::int64_t taken = 0; // chunks taken from the cursor
    std::int64_t drawn = 0; // chunks drawn, in order
    bool exhausted = false;
    bool drawing = false;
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
        changed.notify_all();
    }
};

// How the segments are split by visibility, if they are.
struct Visibility {
    const HiddenLines* lines;
    const WireframeRenderer::Drawer& hiddenDrawer;
};

void Work(Shared& s, const Camera& camera, const std::vector<WireframeRenderer::Item>& items,
          const WireframeRenderer::Drawer& drawer, const std::atomic<bool>* cancel,
          const Visibility& visibility) {
    // On the thread's own stack: a rebuild allocates nothing per chunk.
    std::optional<SegmentProjector> projector;
    int projectorItem = -1;
    std::unique_lock lock(s.mutex);
    while (!s.stop) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            s.cancelled = true;
            s.stop = true;
            s.changed.notify_all();
            break;
        }
        if (!s.drawing && s.drawn < s.taken && s.SlotOf(s.drawn).ready) {
            Slot& slot = s.SlotOf(s.drawn);
            s.drawing = true;
            lock.unlock();
            std::exception_ptr error;
            try {
                if (visibility.hiddenDrawer) {
                    visibility.hiddenDrawer(slot.chunk.item, slot.hidden);
                }
                drawer(slot.chunk.item, slot.lines);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            s.drawing = false;
            slot.ready = false;
            ++s.drawn;
            if (error) {
                s.Fail(error);
                break;
            }
            // A slot is free: one thread waiting for room can take a chunk.
            // Those waiting for the end are woken when it comes.
            s.changed.notify_one();
            continue;
        }
        if (!s.exhausted && s.taken < s.drawn + static_cast<std::int64_t>(s.slots.size())) {
            Slot& slot = s.SlotOf(s.taken);
            bool more = false;
            try {
                more = s.cursor.Next(slot.chunk);
            } catch (...) {
                s.Fail(std::current_exception());
                break;
            }
            if (!more) {
                s.exhausted = true;
                continue;
            }
            ++s.taken;
            lock.unlock();
            std::exception_ptr error;
            try {
                slot.lines.Clear();
                slot.hidden.Clear();
                const Chunk& chunk = slot.chunk;
                const WireframeRenderer::Item& item = items[static_cast<std::size_t>(chunk.item)];
                if (!chunk.pieces.empty() && projectorItem != chunk.item) {
                    projector.emplace(camera, item.matrix);
                    projector->SetHiddenLines(visibility.lines, chunk.item);
                    projectorItem = chunk.item;
                }
                PixelPolylines* hidden = visibility.hiddenDrawer ? &slot.hidden : nullptr;
                for (const Piece& piece : chunk.pieces) {
                    projector->Project(*item.wireframe, piece.polyline, piece.first, piece.count,
                                       slot.lines, hidden);
                }
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                s.Fail(error);
                break;
            }
            slot.ready = true;
            continue;
        }
        if (s.exhausted && s.drawn == s.taken) {
            s.stop = true;
            s.changed.notify_all();
            break;
        }
        s.changed.wait(lock);
    }
}

} // namespace

struct WireframeRenderer::Storage {
    std::vector<Slot> slots;
};

WireframeRenderer::WireframeRenderer(WorkerThreads& threads)
    : m_threads(threads), m_storage(std::make_unique<Storage>()) {}

WireframeRenderer::~WireframeRenderer() = default;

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
    const int threads = ThreadsFor(items);
    // Kept from one rebuild to the next with what their buffers grew to.
    std::vector<Slot>& slots = m_storage->slots;
    slots.resize(static_cast<std::size_t>(2 * threads));
    for (Slot& slot : slots) {
        slot.ready = false;
    }
    Shared shared(items, m_chunkSegments, slots);
    const Visibility visibility{m_hiddenLines, m_hiddenDrawer};
    const std::function<void()> task = [&] {
        Work(shared, camera, items, drawer, cancel, visibility);
    };
    m_threads.Run(threads, task);
    if (shared.error) {
        std::rethrow_exception(shared.error);
    }
    return !shared.cancelled;
}
