#include "platform/core/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const CCmdTarget::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, nullptr}};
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

CCmdTarget::Handler CCmdTarget::FindHandler(UINT id) const {
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageMapEntry* e = map->entries; e->handler != nullptr; ++e) {
            if (e->id == id) {
                return e->handler;
            }
        }
    }
    return nullptr;
}
