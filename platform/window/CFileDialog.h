#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CWnd;

// The desktop's dialog for choosing one file, to open or to save.
//
// The filter is the framework's string of pairs, each a name and its
// patterns, all between "|" and ended by "||":
//     "PNG Pictures (*.png)|*.png|JPEG Pictures (*.jpg;*.jpeg)|*.jpg;*.jpeg||"
// A save dialog asks before it replaces an existing file, and gives a name
// typed without an extension the first extension of the chosen filter (or
// lpszDefExt without a filter).
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const wchar_t* lpszDefExt = nullptr,
                const wchar_t* lpszFileName = nullptr, const wchar_t* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    // The caption; empty gives "Open" or "Save".
    CString m_title;
    // Called with the name the user chose, before the dialog closes and
    // before a save dialog asks whether to replace the file: false keeps the
    // dialog open for another name (the check has said why). None by default.
    std::function<bool(const CString& path)> m_checkName;
    // With a text, a check box under the names (the dialog is then Qt's own,
    // which can hold one), enabled while one of the filters of
    // m_checkBoxFilters (their indices) is chosen; m_checkBoxChecked says
    // whether it starts checked and, after IDOK, whether it was checked and
    // enabled.
    CString m_checkBoxText;
    std::vector<int> m_checkBoxFilters;
    bool m_checkBoxChecked = false;

    // Modal; IDOK once a file was chosen, IDCANCEL otherwise.
    int DoModal();
    // The file chosen: the bytes of its path, whatever their encoding.
    const CString& GetPathName() const { return m_pathName; }

private:
    bool m_open;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_parent;
    CString m_pathName;
};
