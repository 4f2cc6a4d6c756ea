#pragma once

#include <QCursor>

#include <vector>

// The busy cursor over every window of the application for the object's
// lifetime. Nested ones stack; each gives back what it set. Without a GUI
// application (the command-line modes, a unit test of the core) it does
// nothing.
class CWaitCursor {
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();

    // Lifts every application cursor (busy ones included) for its lifetime and
    // sets them again afterwards, so that a modal message shows the normal
    // pointer in the middle of a long operation.
    class Suspended {
    public:
        Suspended();
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;
        ~Suspended();

    private:
        std::vector<QCursor> m_lifted; // innermost first
    };

private:
    bool m_set = false;
};
