/*
 * Keeps the live captures as a stack linked through m_outer, with its top in the application
 * object.
 */
#include "platform/core/MessageCapture.h"

#include "platform/core/CAppHost.h"

MessageCapture::MessageCapture() : m_host(AfxGetHost()), m_outer(nullptr) {
    if (m_host != nullptr) {
        m_outer = m_host->m_capture;
        m_host->m_capture = this;
    }
}

MessageCapture::~MessageCapture() {
    if (m_host != nullptr && m_host->m_capture == this) {
        m_host->m_capture = m_outer;
    }
}

CString MessageCapture::GetLine() const {
    return m_detail.IsEmpty() ? m_text : m_text + L": " + m_detail;
}

// Later messages only raise the count, so GetLine keeps giving the first.
void MessageCapture::Add(const CString& text, const CString& detail) {
    if (m_count++ == 0) {
        m_text = text;
        m_detail = detail;
    }
}
