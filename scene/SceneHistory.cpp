/*
 * Keeps the states in one vector with an index to the current one, which Undo and Redo merely
 * move.
 */
#include "scene/SceneHistory.h"

void SceneHistory::Reset(const SceneNumbers& numbers) {
    m_states.assign(1, numbers);
    m_current = 0;
}

void SceneHistory::Commit(const SceneNumbers& numbers) {
    // Leaving here also keeps the undone steps for Redo.
    if (SceneField::Same(numbers, GetCurrent())) {
        return;
    }
    m_states.resize(m_current + 1);
    m_states.push_back(numbers);
    if (m_states.size() > kMaxSteps + 1) {
        m_states.erase(m_states.begin());
    }
    // Computed after the erase, which shifts the indices down by one.
    m_current = m_states.size() - 1;
}

const SceneNumbers& SceneHistory::Undo() {
    if (CanUndo()) {
        --m_current;
    }
    return GetCurrent();
}

const SceneNumbers& SceneHistory::Redo() {
    if (CanRedo()) {
        ++m_current;
    }
    return GetCurrent();
}
