#pragma once

#include <cstdint>

// What the view is doing, in named states, and every change between them:
// its document, its off-screen picture, the rebuilds that draw it and the
// drag of the mouse. The view and its picture (ViewPicture) change it only
// through the transitions below, which are all there is.
class ViewState {
public:
    // Where rebuilds run: within the paint that finds the picture out of
    // date, or on a thread of their own (BackgroundRebuild).
    enum class Rebuilds { withinPaint, background };
    // The document: before the view's first initial update (waiting), after
    // it (shown), and each while it changes, when the view has let go of it.
    enum class Document { waiting, changingWaiting, shown, changing };
    // What the off-screen picture holds: no finished rebuild of this document
    // and size (blank), one of an earlier camera or a coarser one (earlier),
    // the camera's (current).
    enum class Picture { blank, earlier, current };
    // A drag of the mouse in progress: a turn, or a pan by the left button
    // (with Shift) or the middle one.
    enum class Drag { none, turn, panLeft, panMiddle };

    Rebuilds GetRebuilds() const { return m_rebuilds; }
    Document GetDocument() const { return m_document; }
    Picture GetPicture() const { return m_picture; }
    Drag GetDrag() const { return m_drag; }

    bool IsBackground() const { return m_rebuilds == Rebuilds::background; }
    bool IsShown() const { return m_document == Document::shown; }
    bool IsChanging() const {
        return m_document == Document::changing || m_document == Document::changingWaiting;
    }
    // The initial update has been (a change may be under way).
    bool WasInitialized() const {
        return m_document == Document::shown || m_document == Document::changing;
    }
    bool IsCurrent() const { return m_picture == Picture::current; }
    bool IsDrawn() const { return m_picture != Picture::blank; }
    bool HasDrag() const { return m_drag != Drag::none; }
    bool IsTurning() const { return m_drag == Drag::turn; }
    bool IsPanning() const { return m_drag == Drag::panLeft || m_drag == Drag::panMiddle; }
    // The camera's state: a number that every change of it makes anew.
    std::uint64_t GetCamera() const { return m_camera; }
    // The camera state a rebuild in the background was last asked for, 0
    // when none was since the last stop or failure.
    std::uint64_t GetRequested() const { return m_requested; }
    // The camera's state has been asked for and not drawn yet.
    bool IsRequested() const { return m_requested != 0; }
    // A rebuild in the background should be asked for: the picture is not
    // the camera's, none of this state is asked for, and the document stays.
    bool WantsRebuild() const { return !IsCurrent() && m_requested != m_camera && !IsChanging(); }
    // The busy cursor is shown for a rebuild in the background.
    bool IsBusy() const { return m_busy; }

    void SetRebuilds(Rebuilds rebuilds) { m_rebuilds = rebuilds; }

    // The document is about to change, and has changed (or failed to).
    void DocumentChanging();
    void DocumentChanged();
    // The view's initial update: the document shown.
    void InitialUpdate();

    // The camera moved: the picture is no longer the camera's.
    void CameraChanged();
    // A new, undrawn picture (another size or scale).
    void PictureMade() { m_picture = Picture::blank; }
    // A rebuild within the paint has drawn the camera's state.
    void Rebuilt() { m_picture = Picture::current; }
    // A rebuild in the background of camera state camera has been taken;
    // coarser ones (step > 1) are never the camera's.
    void Finished(std::uint64_t camera, int step);
    // The rebuild in the background has failed: the next paint asks again.
    void Failed() { m_requested = 0; }
    // The camera's state has been asked for, coarser when coarse.
    void Requested(bool coarse);
    // Every rebuild in the background stopped.
    void Stopped();
    void SetBusy(bool busy) { m_busy = busy; }

    void DragStarted(Drag drag) { m_drag = drag; }
    // Ends drag if it is the one in progress (none ends none). True when then
    // no drag is left and coarser pictures were asked for since the last
    // such end: the exact one is to be drawn.
    bool DragEnded(Drag drag);
    // The initial update's: the drag is forgotten, its coarser pictures not.
    void DragCancelled() { m_drag = Drag::none; }

private:
    Rebuilds m_rebuilds = Rebuilds::withinPaint;
    Document m_document = Document::waiting;
    Picture m_picture = Picture::blank;
    Drag m_drag = Drag::none;
    std::uint64_t m_camera = 1;
    std::uint64_t m_requested = 0;
    // A coarser picture has been asked for since the drag began.
    bool m_coarse = false;
    bool m_busy = false;
};
