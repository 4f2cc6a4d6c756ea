#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

class Camera;
class COskeltDoc;
class ViewState;

// The mouse's drags of the view's camera: a drag of the left button turns the
// scene; one of the middle button, or of the left with Shift held at the
// press, pans it, one pixel of drag a pixel of motion at the depth of the
// scene's centre. The view's handlers hand the events on and do what comes
// back; the drag's state is the view's (ViewState).
class MouseDrag {
public:
    // What the view is to do after an event, in this order.
    struct Effect {
        bool capture = false;
        bool release = false;
        // The camera moved, or a drag that drew coarser pictures ended.
        bool redraw = false;
    };

    MouseDrag(ViewState& state, Camera& camera) : m_state(state), m_camera(camera) {}

    // A press of button (MK_LBUTTON or MK_MBUTTON), flags the buttons and
    // keys down with it.
    Effect Press(UINT button, UINT flags, CPoint point);
    Effect Release(UINT button);
    // A turn goes in doc's steps; ratio is the picture's pixels per logical
    // pixel (the mouse moves in logical pixels). CameraMoves makes the move.
    Effect Move(UINT flags, CPoint point, const COskeltDoc& doc, double ratio);

private:
    ViewState& m_state;
    Camera& m_camera;
    CPoint m_lastPoint;
};
