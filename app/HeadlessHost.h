#pragma once

#include "platform/core/CAppHost.h"

#include <iosfwd>

// The application object of the command-line modes: every message goes to a
// stream (standard error) as one line, "oskelt: <message>: <detail>", and
// there is no recent-file list.
class HeadlessHost : public CAppHost {
public:
    explicit HeadlessHost(std::ostream& out);

    int ShowMessage(const CString& text, UINT type, const CString& detail) override;

private:
    std::ostream& m_out;
};
