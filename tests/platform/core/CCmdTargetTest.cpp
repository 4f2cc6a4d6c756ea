/*
 * Checks how CCmdTarget finds the handler of a command through the message maps, and how the
 * runtime class records create objects and know their bases. Three classes form a chain, Quiet
 * over Derived over Base, and a lookup starts at the object's own map and goes on to the base's.
 * The command handlers write a number into the calls list they inherit from Base, which shows
 * which handler ran.
 */
#include "platform/core/CCmdTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Base : public CCmdTarget {
    DECLARE_DYNCREATE(Base)
    DECLARE_MESSAGE_MAP()

public:
    std::vector<int> calls;

protected:
    void OnOne() { calls.push_back(1); }
    void OnTwo() { calls.push_back(2); }
};

class Derived : public Base {
    DECLARE_DYNCREATE(Derived)
    DECLARE_MESSAGE_MAP()

protected:
    // It records 20 where Base records 2 for the same command, so the tests can tell the two
    // handlers apart.
    void OnTwoHere() { calls.push_back(20); }
    void OnThree() { calls.push_back(3); }
    // Update handlers change only the CCmdUI and add nothing to calls, so a command handler run by
    // mistake shows there.
    void OnUpdateThree(CCmdUI* ui) {
        ui->SetCheck(1);
        ui->Enable(FALSE);
    }
    void OnUpdateFour(CCmdUI* ui) { ui->SetCheck(0); }
};

// A class without commands of its own passes them all to its base.
class Quiet : public Derived {
    DECLARE_DYNAMIC(Quiet)
    DECLARE_MESSAGE_MAP()
};

// The DYNCREATE pair lets a class be created from its record; the DYNAMIC pair gives Quiet only
// its name and bases.
IMPLEMENT_DYNCREATE(Base, CCmdTarget)
IMPLEMENT_DYNCREATE(Derived, Base)
IMPLEMENT_DYNAMIC(Quiet, Derived)

BEGIN_MESSAGE_MAP(Base, CCmdTarget)
ON_COMMAND(57600, OnOne)
ON_COMMAND(32771, OnTwo)
END_MESSAGE_MAP()

// The update entries come first: the commands after them are still found.
BEGIN_MESSAGE_MAP(Derived, Base)
ON_UPDATE_COMMAND_UI(32774, OnUpdateThree)
ON_UPDATE_COMMAND_UI(32775, OnUpdateFour)
ON_COMMAND(32771, OnTwoHere)
ON_COMMAND(32774, OnThree)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Quiet, Derived)
END_MESSAGE_MAP()

TEST(CCmdTarget, CommandsGoToTheMostDerivedHandler) {
    Base base;
    Derived derived;
    Quiet quiet;
    // For example 32771 is in both maps and gives 2 on Base but 20 on Derived, while 57600 is in
    // Base's map alone and gives 1 on both.
    const struct {
        UINT id;
        int baseCall, derivedCall; // the handler each reaches, 0 for none
    } cases[] = {
        {57600, 1, 1}, {32771, 2, 20}, {32774, 0, 3},
        {57601, 0, 0}, {0, 0, 0}, // the id of the tables' ends
    };
    for (const auto& c : cases) {
        base.calls.clear();
        derived.calls.clear();
        quiet.calls.clear();
        EXPECT_EQ(base.OnCmdMsg(c.id), c.baseCall != 0) << c.id;
        EXPECT_EQ(base.HasCommandHandler(c.id), c.baseCall != 0) << c.id;
        EXPECT_EQ(derived.OnCmdMsg(c.id), c.derivedCall != 0) << c.id;
        EXPECT_EQ(quiet.OnCmdMsg(c.id), c.derivedCall != 0) << c.id;
        EXPECT_EQ(base.calls, c.baseCall ? std::vector<int>{c.baseCall} : std::vector<int>{});
        EXPECT_EQ(derived.calls,
                  c.derivedCall ? std::vector<int>{c.derivedCall} : std::vector<int>{});
        // Quiet's own map is empty, so it must do just what Derived does.
        EXPECT_EQ(quiet.calls, derived.calls);
    }
}

// An update handler is found apart from the command's: it neither makes a
// command handled nor runs when the command does.
TEST(CCmdTarget, UpdateHandlersSetTheStateOfTheirCommandsItems) {
    Quiet quiet;
    // 32775 has an update handler but no command, and 32771 the reverse. Without an update handler
    // the item keeps its starting state: enabled, with no check set.
    const struct {
        UINT id;
        bool found, enabled, checkSet;
        int check;
        bool handled;
    } cases[] = {
        {32774, true, false, true, 1, true},
        {32775, true, true, true, 0, false},
        {32771, false, true, false, 0, true},
        {0, false, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh CCmdUI for each case, so no state carries over from the one before.
        CCmdUI ui(c.id);
        EXPECT_EQ(quiet.OnUpdateCmdUI(&ui), c.found ? TRUE : FALSE);
        EXPECT_EQ(ui.IsEnabled(), c.enabled);
        EXPECT_EQ(ui.IsCheckSet(), c.checkSet);
        EXPECT_EQ(ui.GetCheck(), c.check);
        EXPECT_EQ(quiet.HasCommandHandler(c.id), c.handled ? TRUE : FALSE);
        EXPECT_TRUE(quiet.calls.empty());
    }
    Base base;
    // The update entry for 32774 is in Derived's map, and the lookup goes only towards the bases,
    // so Base does not find it.
    CCmdUI ui(32774);
    EXPECT_FALSE(base.OnUpdateCmdUI(&ui));
    EXPECT_FALSE(quiet.OnUpdateCmdUI(nullptr));
}

TEST(CRuntimeClass, CreatesByClassRecordAndKnowsTheBases) {
    const CRuntimeClass* rtc = RUNTIME_CLASS(Derived);
    EXPECT_STREQ(rtc->m_className, "Derived");
    // CreateObject returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CObject> object(rtc->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), rtc);
    EXPECT_NE(dynamic_cast<Derived*>(object.get()), nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(Base)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(Quiet)));

    // A class without the DYNCREATE macros cannot be created from its record and gives null.
    EXPECT_EQ(RUNTIME_CLASS(Quiet)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr);
}

} // namespace
