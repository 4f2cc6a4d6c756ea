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
    void OnTwoHere() { calls.push_back(20); }
    void OnThree() { calls.push_back(3); }
};

// A class without commands of its own passes them all to its base.
class Quiet : public Derived {
    DECLARE_DYNAMIC(Quiet)
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(Base, CCmdTarget)
IMPLEMENT_DYNCREATE(Derived, Base)
IMPLEMENT_DYNAMIC(Quiet, Derived)

BEGIN_MESSAGE_MAP(Base, CCmdTarget)
ON_COMMAND(57600, OnOne)
ON_COMMAND(32771, OnTwo)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Derived, Base)
ON_COMMAND(32771, OnTwoHere)
ON_COMMAND(32774, OnThree)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Quiet, Derived)
END_MESSAGE_MAP()

TEST(CCmdTarget, CommandsGoToTheMostDerivedHandler) {
    Base base;
    Derived derived;
    Quiet quiet;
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
        EXPECT_EQ(quiet.calls, derived.calls);
    }
}

TEST(CRuntimeClass, CreatesByClassRecordAndKnowsTheBases) {
    const CRuntimeClass* rtc = RUNTIME_CLASS(Derived);
    EXPECT_STREQ(rtc->m_className, "Derived");
    std::unique_ptr<CObject> object(rtc->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), rtc);
    EXPECT_NE(dynamic_cast<Derived*>(object.get()), nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(Base)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(Quiet)));

    EXPECT_EQ(RUNTIME_CLASS(Quiet)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr);
}

} // namespace
