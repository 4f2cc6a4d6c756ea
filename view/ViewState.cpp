/*
 * Moves document, picture and drag between their states so that a stale or coarse picture leads to
 * another rebuild.
 */
#include "view/ViewState.h"

void ViewState::DocumentChanging() {
    if (m_document == Document::waiting) {
        m_document = Document::changingWaiting;
    } else if (m_document == Document::shown) {
        m_document = Document::changing;
    }
}

void ViewState::DocumentChanged() {
    if (m_document == Document::changingWaiting) {
        m_document = Document::waiting;
    } else if (m_document == Document::changing) {
        m_document = Document::shown;
    }
}

void ViewState::InitialUpdate() {
    // During a change the document stays hidden; DocumentChanged then turns changing into shown.
    m_document = m_document == Document::changingWaiting || m_document == Document::changing
                     ? Document::changing
                     : Document::shown;
}

void ViewState::CameraChanged() {
    ++m_camera;
    if (m_picture == Picture::current) {
        m_picture = Picture::earlier;
    }
}

void ViewState::Finished(std::uint64_t camera, int step) {
    // Requested at camera 5 and finished at 6, a picture is only earlier, and m_requested still
    // differs from m_camera.
    m_picture = camera == m_camera && step == 1 ? Picture::current : Picture::earlier;
}

void ViewState::Requested(bool coarse) {
    m_requested = m_camera;
    m_coarse = m_coarse || coarse;
}

void ViewState::Stopped() {
    m_requested = 0;
}

bool ViewState::DragEnded(Drag drag) {
    if (m_drag == drag) {
        m_drag = Drag::none;
    }
    // DragCancelled leaves m_coarse set, so a later call can return true with no drag to end.
    if (m_drag != Drag::none || !m_coarse) {
        return false;
    }
    m_coarse = false;
    return true;
}
