/*
 * Builds the actions through which menus, buttons and keys send command ids to a frame. Make does
 * the wiring for both kinds: FindOrMake keeps one action per id in a map for sharing, while
 * LoadAccelerators makes a separate action for each key and keeps it in a list. The actions belong
 * to their Qt owners, so the map holds guarded pointers that turn null when an owner goes.
 */
#include "platform/window/CommandActions.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/qt/QtString.h"
#include "platform/window/resources/AcceleratorResource.h"
#include "platform/window/resources/ResourceSet.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

// The key of an accelerator entry; an empty sequence for a key without a Qt
// name here.
QKeySequence KeyOf(const AcceleratorResource::Entry& entry) {
    int key = 0;
    if ((entry.key >= 'A' && entry.key <= 'Z') || (entry.key >= '0' && entry.key <= '9')) {
        key = static_cast<int>(entry.key); // Qt's letter and digit keys are their ASCII codes
    } else if (entry.key >= VK_F1 && entry.key <= VK_F12) {
        // Both sets of function keys run in sequence, so the offset carries over: VK_F5 is 4 past
        // VK_F1 and gives Qt::Key_F5.
        key = Qt::Key_F1 + static_cast<int>(entry.key - VK_F1);
    } else {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    if ((entry.modifiers & AcceleratorResource::Shift) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((entry.modifiers & AcceleratorResource::Control) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((entry.modifiers & AcceleratorResource::Alt) != 0) {
        modifiers |= Qt::AltModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

} // namespace

QAction* CommandActions::Make(UINT nID, QObject* owner) const {
    auto* action = new QAction(owner);
    action->setData(nID);
    // The lambda holds the frame itself, not this object, so the frame must outlive the action.
    // With owner as context, the connection also ends when owner goes.
    CFrameWnd& frame = m_frame;
    QObject::connect(action, &QAction::triggered, owner, [&frame, nID] {
        frame.OnCmdMsg(nID);
        frame.UpdateCommandUI();
    });
    return action;
}

QAction* CommandActions::Find(UINT nID) const {
    const auto it = m_shared.find(nID);
    // An entry whose action was deleted gives null, just like a missing one.
    return it != m_shared.end() ? it->second.data() : nullptr;
}

QAction* CommandActions::FindOrMake(UINT nID, QObject* owner) {
    if (QAction* action = Find(nID)) {
        return action;
    }
    // Tested after the lookup, so a caller without an owner still gets an existing action.
    if (owner == nullptr) {
        return nullptr;
    }
    QAction* action = Make(nID, owner);
    action->setStatusTip(ToQString(GetCommandText(nID, 0)));
    action->setToolTip(ToQString(GetCommandText(nID, 1)));
    // Assignment also replaces an entry whose action has died.
    m_shared[nID] = action;
    return action;
}

void CommandActions::LoadAccelerators(const AcceleratorResource* table, QWidget* window) {
    m_accelerators.clear();
    if (table == nullptr || window == nullptr) {
        return;
    }
    for (const AcceleratorResource::Entry& entry : table->entries) {
        const QKeySequence key = KeyOf(entry);
        if (key.isEmpty()) {
            continue;
        }
        QAction* action = Make(entry.command, window);
        action->setShortcut(key);
        // The key works while the window is active, whichever of its child widgets has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        m_accelerators.push_back(action);
    }
}

CString CommandActions::GetCommandText(UINT nID, int index) {
    CString part;
    ResourceSet::ExtractSubString(part, AfxLoadString(nID), index);
    return part;
}
