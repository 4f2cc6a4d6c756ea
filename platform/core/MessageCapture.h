#pragma once

#include "platform/core/CString.h"

class CAppHost;

// While one lives, the messages the framework would show (AfxMessageBox and
// AfxMessageBoxWithDetail) are kept in it instead: a reload on change reads a
// file as File > Open does, and what went wrong goes to the status bar rather
// than into a box. Captures nest; the innermost one takes the messages. It
// works through the application object (AfxGetHost), so without one nothing
// is captured. Made and destroyed on the thread that shows messages.
class MessageCapture {
public:
    MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    ~MessageCapture();

    bool IsEmpty() const { return m_count == 0; }
    int GetCount() const { return m_count; }
    // The first message on one line: "text: detail", or the text alone.
    CString GetLine() const;

private:
    friend class CAppHost;

    void Add(const CString& text, const CString& detail);

    CAppHost* m_host;
    MessageCapture* m_outer;
    int m_count = 0;
    // The first message taken, and its detail.
    CString m_text;
    CString m_detail;
};
