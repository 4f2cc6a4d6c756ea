#include "view/MouseDrag.h"

#include "view/CameraMoves.h"
#include "view/ViewState.h"

MouseDrag::Effect MouseDrag::Press(UINT button, UINT flags, CPoint point) {
    using Drag = ViewState::Drag;
    if (button == MK_MBUTTON) {
        // A middle-button pan waits for any drag in progress, a left-button
        // drag only for a pan.
        if ((flags & MK_MBUTTON) == 0 || m_state.HasDrag()) {
            return {};
        }
        m_state.DragStarted(Drag::panMiddle);
    } else {
        if ((flags & MK_LBUTTON) == 0 || m_state.IsPanning()) {
            return {};
        }
        m_state.DragStarted((flags & MK_SHIFT) != 0 ? Drag::panLeft : Drag::turn);
    }
    m_lastPoint = point;
    return {true, false, false};
}

MouseDrag::Effect MouseDrag::Release(UINT button) {
    using Drag = ViewState::Drag;
    const Drag drag = m_state.GetDrag();
    if (button == MK_MBUTTON) {
        if (drag != Drag::panMiddle) {
            return {};
        }
        return {false, true, m_state.DragEnded(drag)};
    }
    // The left button's release lets go of the mouse whatever the drag.
    return {false, true, m_state.DragEnded(drag == Drag::panMiddle ? Drag::none : drag)};
}

MouseDrag::Effect MouseDrag::Move(UINT flags, CPoint point, const COskeltDoc& doc, double ratio) {
    using Drag = ViewState::Drag;
    if (m_state.IsPanning()) {
        const Drag pan = m_state.GetDrag();
        if ((flags & (pan == Drag::panLeft ? MK_LBUTTON : MK_MBUTTON)) == 0) {
            return {false, true, m_state.DragEnded(pan)};
        }
        const bool panned = CameraMoves::Pan(m_camera, m_lastPoint, point, ratio);
        m_lastPoint = point;
        return {false, false, panned};
    }
    if ((flags & MK_LBUTTON) == 0) {
        // Also without a drag: the capture goes whatever holds it.
        return {false, true, m_state.DragEnded(Drag::turn)};
    }
    if (!m_state.IsTurning()) {
        return {};
    }
    const bool turned = CameraMoves::Turn(m_camera, doc, m_lastPoint, point);
    m_lastPoint = point;
    return {false, false, turned};
}
