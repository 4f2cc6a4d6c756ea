#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/window/resources/AcceleratorResource.h"
#include "platform/window/resources/DialogTemplate.h"
#include "platform/window/resources/MenuResource.h"
#include "platform/window/resources/StringResource.h"
#include "platform/window/resources/ToolBarResource.h"

#include <vector>

// Everything an application's resource script holds, as plain data. Each kind
// has its own ids: a menu, a toolbar and a string may all be 128.
struct ResourceSet {
    std::vector<StringResource> strings;
    std::vector<MenuResource> menus;
    std::vector<AcceleratorResource> accelerators;
    std::vector<ToolBarResource> toolBars;
    std::vector<DialogTemplate> dialogs;

    // Each returns the first resource of that kind with the id, or null.
    const CString* FindString(UINT id) const;
    const MenuResource* FindMenu(UINT id) const;
    const AcceleratorResource* FindAccelerators(UINT id) const;
    const ToolBarResource* FindToolBar(UINT id) const;
    const DialogTemplate* FindDialog(UINT id) const;

    // The string, or an empty one when the table has none with that id.
    CString LoadString(UINT id) const;

    // Part index (from 0) of full split at sep: ExtractSubString(L"a\nb", 1)
    // is "b". Returns false, with out empty, past the last part.
    static bool ExtractSubString(CString& out, const CString& full, int index, wchar_t sep = L'\n');
};

// The resources of the registered application object (AfxGetHost()); null
// without one, or when it has none.
const ResourceSet* AfxGetResources();
