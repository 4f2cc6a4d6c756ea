#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CObject.h"

#include <type_traits>

// An object that handles commands (menu items, toolbar buttons, accelerators)
// through a command map: one static table per class of {command id, handler},
// chained to the table of the base class. A derived class's entry for an id
// hides its base's. Handlers are members taking nothing and returning nothing.
//
//     // in the class body
//     DECLARE_MESSAGE_MAP()
//     // in the source file
//     BEGIN_MESSAGE_MAP(CMyView, CScrollView)
//         ON_COMMAND(ID_VIEW_INITIALIZE, OnViewInitialize)
//     END_MESSAGE_MAP()
class CCmdTarget : public CObject {
public:
    using Handler = void (CCmdTarget::*)();

    struct MessageMapEntry {
        UINT id;
        Handler handler; // null ends the table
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

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

protected:
    CCmdTarget() = default;
    static const MessageMap* GetThisMessageMap();

private:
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
             static_cast<CCmdTarget::Handler>(&ThisClass::memberFxn)},

#define END_MESSAGE_MAP()                                                      \
            {0, nullptr}};                                                     \
        static const CCmdTarget::MessageMap map = {                            \
            TheBaseClass::GetThisMessageMap(), entries};                       \
        return &map;                                                           \
    }
// clang-format on
