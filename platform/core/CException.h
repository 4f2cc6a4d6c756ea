#pragma once

#include "platform/core/CString.h"

#include <exception>

// Base of the framework's exceptions. They are allocated with new and thrown by
// pointer; whoever catches one owns it and ends its life with Delete().
//
//     try { ... } catch (CException* e) { e->Delete(); }
//
// A reason, when the thrower knows one, says in words what went wrong.
class CException {
public:
    CException() = default;
    explicit CException(CString reason) : m_reason(std::move(reason)) {}
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException() = default;

    void Delete() { delete this; }

    const CString& GetReason() const { return m_reason; }
    void SetReason(CString reason) { m_reason = std::move(reason); }

private:
    CString m_reason;
};

// Ends whatever e holds, as its catcher would: a framework exception is
// deleted, anything else dropped. For failures carried across threads that
// nobody will rethrow.
inline void DiscardException(std::exception_ptr e) {
    if (!e) {
        return;
    }
    try {
        std::rethrow_exception(e);
    } catch (CException* x) {
        x->Delete();
    } catch (...) {
    }
}
