#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

// What the command line asks the application to do at start-up: a new
// document, or the file it names opened. CWinApp::ParseCommandLine fills it,
// ProcessShellCommand carries it out.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    virtual ~CCommandLineInfo() = default;

    // One argument of the command line. The program's own parser has already
    // taken the options, and the window toolkit never sees the arguments, so
    // every parameter that arrives here is a file name, whatever it looks like
    // ("-style" included); only the last one counts.
    virtual void ParseParam(const CString& param, BOOL bFlag, BOOL bLast) {
        (void)bFlag;
        (void)bLast;
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
};
