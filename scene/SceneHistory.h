#pragma once

#include "scene/SceneField.h"

#include <cstddef>
#include <vector>

// The undo history of a scene's edits: the numbers after each committed
// change, the first those the document started from, and the place of the
// numbers now applied among them. A commit after undoing drops the steps
// that were undone. At most kMaxSteps are kept; the oldest go first.
class SceneHistory {
public:
    static constexpr std::size_t kMaxSteps = 1000;

    // Starts again from numbers, with nothing to undo or redo.
    void Reset(const SceneNumbers& numbers);
    // The numbers now applied, after a change is complete; numbers the same
    // as the current ones add no step.
    void Commit(const SceneNumbers& numbers);

    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_states.size(); }
    // Steps back (or forward) and returns the numbers to apply; where there is
    // no step, the current ones.
    const SceneNumbers& Undo();
    const SceneNumbers& Redo();
    const SceneNumbers& GetCurrent() const { return m_states[m_current]; }

private:
    std::vector<SceneNumbers> m_states{SceneNumbers{}};
    std::size_t m_current = 0;
};
