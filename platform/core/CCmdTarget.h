#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CCmdUI.h"
#include "platform/core/CObject.h"

#include <type_traits>

// An object that handles commands (menu items, toolbar buttons, accelerators)
// through a command map: one static table per class of {command id, handler},
// chained to the table of the base class. A derived class's entry for an id
// hides its base's. Handlers are members taking nothing and returning nothing.
// An update handler (ON_UPDATE_COMMAND_UI) takes a CCmdUI and says whether the
// command's items are enabled and checked; it is looked up apart from the
// command's handler.
//
//     // in the class body
//     DECLARE_MESSAGE_MAP()
//     // in the source file
//     BEGIN_MESSAGE_MAP(CMyView, CScrollView)
//         ON_COMMAND(ID_VIEW_INITIALIZE, OnViewInitialize)
//         ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, OnUpdateViewGrid)
//     END_MESSAGE_MAP()
class CCmdTarget : public CObject {
public:
    using Handler = void (CCmdTarget::*)();
    using UpdateHandler = void (CCmdTarget::*)(CCmdUI*);

    struct MessageMapEntry {
        UINT id;
        Handler handler;             // the command's; null in an update entry
        UpdateHandler updateHandler; // the update's; both null end the table
    };

    struct MessageMap {
        const MessageMap* base; // null for CCmdTarget's own
        const MessageMapEntry* entries;
    };

    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Calls the handler of command id from this class's map or the nearest base's;
    // FALSE when no map has one.
    virtual BOOL OnCmdMsg(UINT id);

    // TRUE when some map of this object has a handler for id.
    BOOL HasCommandHandler(UINT id) const { return FindHandler(id) != nullptr; }

    // Calls the update handler of pCmdUI's command, as OnCmdMsg does the
    // command's; FALSE when no map has one.
    BOOL OnUpdateCmdUI(CCmdUI* pCmdUI);

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

protected:
    CCmdTarget() = default;
    static const MessageMap* GetThisMessageMap();

private:
    const MessageMapEntry* FindEntry(UINT id, bool update) const;
    Handler FindHandler(UINT id) const;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                  \
protected:                                                                     \
    static const CCmdTarget::MessageMap* GetThisMessageMap();                  \
public:                                                                        \
    const CCmdTarget::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
    const CCmdTarget::MessageMap* theClass::GetMessageMap() const {            \
        return GetThisMessageMap();                                            \
    }                                                                          \
    const CCmdTarget::MessageMap* theClass::GetThisMessageMap() {              \
        using ThisClass = theClass;                                            \
        using TheBaseClass = baseClass;                                        \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);             \
        static const CCmdTarget::MessageMapEntry entries[] = {

// The handler is a member of the class whose map this is (or of a base).
#define ON_COMMAND(id, memberFxn)                                              \
            {static_cast<UINT>(id),                                            \
             static_cast<CCmdTarget::Handler>(&ThisClass::memberFxn), nullptr},

// The handler takes the CCmdUI of the command's items.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                    \
            {static_cast<UINT>(id), nullptr,                                   \
             static_cast<CCmdTarget::UpdateHandler>(&ThisClass::memberFxn)},

#define END_MESSAGE_MAP()                                                      \
            {0, nullptr, nullptr}};                                            \
        static const CCmdTarget::MessageMap map = {                            \
            TheBaseClass::GetThisMessageMap(), entries};                       \
        return &map;                                                           \
    }
// clang-format on
