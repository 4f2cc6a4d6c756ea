#pragma once

#include "math/Matrix4.h"
#include "view/PixelPolylines.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class Camera;
class HiddenLines;
class Wireframe;
class WorkerThreads;

// Turns wireframes into pixel lines on several threads and hands them to the
// drawer in the order of the straightforward loop: wireframe by wireframe,
// polyline by polyline, segment by segment. The segments are cut into chunks
// of about kChunkSegments; threads take chunks in order and project them
// (SegmentProjector). The drawer may cut the picture into bands of rows: each
// chunk is then drawn once into every band, the chunks of one band in their
// order and one at a time, by whichever thread is free, while other threads
// draw other bands. A drawer that writes only its band's rows thus makes the
// picture of one thread drawing every chunk in order, pixel for pixel. At
// most eight chunks per thread exist at once (two without bands), so the
// memory stays bounded whatever the scene.
class WireframeRenderer {
public:
    static constexpr int kChunkSegments = 4096;

    // One wireframe to draw: the object and its whole matrix (the camera's
    // scene matrix times its transform).
    struct Item {
        const Wireframe* wireframe;
        Matrix4 matrix;
    };

    // Called for every chunk and band, band being from 0 to the number of bands
    // asked for, item the index into the items: for each band, the chunks in
    // order, every item with at least one call, with nothing to draw when it
    // has no segments, before any of the next item's. Never called on two
    // threads at once for one band; for different bands, it may be.
    using BandDrawer = std::function<void(int item, const PixelPolylines& lines, int band)>;
    // The same with one band: never called on two threads at once.
    using Drawer = std::function<void(int item, const PixelPolylines& lines)>;

    explicit WireframeRenderer(WorkerThreads& threads);
    WireframeRenderer(const WireframeRenderer&) = delete;
    WireframeRenderer& operator=(const WireframeRenderer&) = delete;
    ~WireframeRenderer();

    // Threads to use; 0 (the default) follows the machine. A scene of fewer
    // segments than two chunks uses one.
    void SetThreadCount(int count) { m_threadCount = count; }
    // Splits every segment into its visible and hidden parts (lines, made for
    // the camera and the items of the next Render): the visible ones go to the
    // drawer, the hidden ones of the same chunk to hiddenDrawer just before,
    // and the same band, or nowhere when it is empty. Null lines draw every
    // line whole. Not owned.
    void SetHiddenLines(const HiddenLines* lines, BandDrawer hiddenDrawer = {}) {
        m_hiddenLines = lines;
        m_hiddenDrawer = std::move(hiddenDrawer);
    }
    // Smaller chunks, for tests that want several of a small scene.
    void SetChunkSegments(int segments) { m_chunkSegments = segments > 0 ? segments : 1; }

    // The threads a Render of items would use.
    int ThreadsFor(const std::vector<Item>& items) const;
    // Runs part(0) .. part(parts - 1), each once, on threads threads of the
    // renderer's (the caller's among them) and returns when all are done;
    // part must not throw. Not during a Render.
    void RunParts(int threads, int parts, const std::function<void(int part)>& part);

    // Draws the items through drawer in bands bands (at least 1); one Render at a
    // time. Returns false when cancelled (cancel set from any thread; the chunks
    // being projected or drawn are finished, nothing more is drawn). An exception
    // out of a wireframe or the drawer stops the work and is thrown again here,
    // once every thread has stopped.
    bool Render(const Camera& camera, const std::vector<Item>& items, int bands,
                const BandDrawer& drawer, const std::atomic<bool>* cancel = nullptr);
    bool Render(const Camera& camera, const std::vector<Item>& items, const Drawer& drawer,
                const std::atomic<bool>* cancel = nullptr);

private:
    struct Storage;

    WorkerThreads& m_threads;
    std::unique_ptr<Storage> m_storage;
    int m_threadCount = 0;
    int m_chunkSegments = kChunkSegments;
    const HiddenLines* m_hiddenLines = nullptr;
    BandDrawer m_hiddenDrawer;
};
