/*
 * Finds the member function for a command id by walking the message maps from the object's own
 * class towards CCmdTarget, then calls it on this object.
 */
#include "platform/core/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const CCmdTarget::MessageMap* CCmdTarget::GetThisMessageMap() {
    // The all-null entry ends the scan in FindEntry, and the null base below ends its walk.
    static const MessageMapEntry entries[] = {{0, nullptr, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id) {
    const Handler handler = FindHandler(id);
    if (handler == nullptr) {
        return FALSE;
    }
    (this->*handler)();
    return TRUE;
}

BOOL CCmdTarget::OnUpdateCmdUI(CCmdUI* pCmdUI) {
    const MessageMapEntry* entry = pCmdUI != nullptr ? FindEntry(pCmdUI->m_nID, true) : nullptr;
    if (entry == nullptr) {
        return FALSE;
    }
    (this->*entry->updateHandler)(pCmdUI);
    return TRUE;
}

const CCmdTarget::MessageMapEntry* CCmdTarget::FindEntry(UINT id, bool update) const {
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageMapEntry* e = map->entries;
             e->handler != nullptr || e->updateHandler != nullptr; ++e) {
            // An entry of the other kind is passed over, so a class that maps just an update
            // handler for an id keeps its base's command handler.
            if (e->id == id && (update ? e->updateHandler != nullptr : e->handler != nullptr)) {
                return e;
            }
        }
    }
    return nullptr;
}

CCmdTarget::Handler CCmdTarget::FindHandler(UINT id) const {
    const MessageMapEntry* entry = FindEntry(id, false);
    return entry != nullptr ? entry->handler : nullptr;
}
