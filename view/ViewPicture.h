#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "view/PixelScale.h"
#include "view/ScenePicture.h"
#include "view/ViewState.h"

#include <cstdint>
#include <memory>

class BackgroundRebuild;
class COskeltDoc;
class WireframeRenderer;
class WorkerThreads;

// The view's off-screen picture and the rebuilds that keep it up to date,
// within a paint or in the background (BackgroundRebuild), as the view's
// state (ViewState) has them. What it needs of the window goes through its
// Host.
class ViewPicture {
public:
    // A picture of more points than this takes long enough to rebuild to show
    // the busy cursor. Below it the cursor would only flicker during a drag.
    static constexpr std::int64_t kBusyPointCount = 250000;
    // How long a paint waits for a rebuild in the background: about a frame.
    static constexpr int kFrameWaitMilliseconds = 16;

    class Host {
    public:
        // The picture of the camera's state now, every step-th polyline of
        // the larger wireframes.
        virtual ScenePicture TakePicture(const COskeltDoc& doc, int step) const = 0;
        // A paint, without erasing.
        virtual void Repaint() = 0;
        // Called on the rebuild's thread when a rebuild is done: OnRebuilt is
        // to follow on the application's.
        virtual void PostRebuilt() = 0;
        virtual void ShowBusy(bool busy) = 0;
        // The scale the picture is shown at.
        virtual void ShowScale(double ratio) = 0;

    protected:
        ~Host() = default;
    };

    ViewPicture(ViewState& state, Host& host);
    ViewPicture(const ViewPicture&) = delete;
    ViewPicture& operator=(const ViewPicture&) = delete;
    ~ViewPicture();

    // Empty when it could not be made (an absurd size).
    const CBitmap& GetBitmap() const { return m_bitmap; }
    // The scale of what the picture holds, which it is shown at: behind the
    // view's while the background draws the first picture of a new one.
    const PixelScale& GetShownScale() const { return m_shownScale; }
    WireframeRenderer& Renderer();
    // A rebuild in the background has begun on the last request (BackgroundRebuild::HasBegun).
    bool HasRebuildBegun() const;
    // Also the frame that a drag's coarser picture is chosen to fit in.
    void SetFrameWaitMilliseconds(int milliseconds) { m_frameWaitMilliseconds = milliseconds; }

    // A new, undrawn picture (MakeBitmap) for a window of windowDC; its scale.
    PixelScale Make(CDC* windowDC, CSize logicalSize, double ratio, bool fallBack);
    // The same for the background to draw into while this one is shown.
    PixelScale MakeInBackground(CSize logicalSize, double ratio, bool fallBack);

    // The camera moved: the picture is out of date, and a paint is asked for
    // unless a rebuild in the background is under way.
    void Invalidate();
    // The camera's state into the picture, on this thread.
    void Rebuild(const COskeltDoc& doc);
    // The camera's state into dc, on this thread; without background over
    // what dc holds.
    void DrawInto(CDC& dc, const COskeltDoc& doc, bool background);
    // A paint with rebuilds in the background: takes a finished one, asks for
    // the next and waits about a frame for one that started at once.
    void RebuildInBackground(const COskeltDoc& doc);
    // Copies the picture, when one is drawn, into the paint's dc.
    void Show(CDC& dc);
    // The message of a rebuild in the background has come.
    void OnRebuilt(const COskeltDoc* doc);
    // Stops every rebuild in the background at once.
    void Stop();
    // A rebuild in the background is under way or about to start; its
    // message will come.
    bool IsBusy();
    // Every how many polylines of a large wireframe the next rebuild draws:
    // 1 but during a drag of a scene too large to draw exactly within a frame.
    int DragStep(const COskeltDoc& doc) const;

    // Large enough a scene to show the busy cursor while it is drawn.
    static bool IsLarge(const COskeltDoc& doc);

private:
    BackgroundRebuild& Background();
    void Busy(bool busy);
    // Hands the camera's state to the background; true when it starts at
    // once, false when it waits for the rebuild in progress.
    bool Start(const COskeltDoc& doc);
    // Takes a finished rebuild into the picture; true when it did. Within a
    // paint (newScale false) one of a scale other than the picture shown
    // waits for its message.
    bool Collect(bool newScale, const COskeltDoc* doc);

    ViewState& m_state;
    Host& m_host;
    int m_frameWaitMilliseconds = kFrameWaitMilliseconds;
    PixelScale m_shownScale;
    CBitmap m_bitmap;
    CDC m_dc;
    std::unique_ptr<WorkerThreads> m_threads;
    std::unique_ptr<WireframeRenderer> m_renderer;
    std::unique_ptr<BackgroundRebuild> m_rebuild;
};
