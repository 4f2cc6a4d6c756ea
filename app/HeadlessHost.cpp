/*
 * Prints each message as one line on the given stream and answers IDOK, so the caller never waits.
 */
#include "app/HeadlessHost.h"

#include <ostream>

HeadlessHost::HeadlessHost(std::ostream& out) : m_out(out) {}

int HeadlessHost::ShowMessage(const CString& text, UINT /*type*/, const CString& detail) {
    m_out << "oskelt: " << text.ToUtf8();
    if (!detail.IsEmpty()) {
        m_out << ": " << detail.ToUtf8();
    }
    m_out << std::endl;
    return IDOK;
}
