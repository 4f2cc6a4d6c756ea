/*
 * Looks resources up by id and splits strings that hold several parts. The finders share one
 * linear search, so the first of two entries with the same id wins, and they return pointers into
 * the set's own vectors, which hold only while those vectors are unchanged.
 */
#include "platform/window/resources/ResourceSet.h"

#include "platform/core/CAppHost.h"

namespace {

template <typename T>
const T* FindById(const std::vector<T>& list, UINT id) {
    for (const T& entry : list) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const CString* ResourceSet::FindString(UINT id) const {
    const StringResource* entry = FindById(strings, id);
    return entry != nullptr ? &entry->text : nullptr;
}

const MenuResource* ResourceSet::FindMenu(UINT id) const {
    return FindById(menus, id);
}

const AcceleratorResource* ResourceSet::FindAccelerators(UINT id) const {
    return FindById(accelerators, id);
}

const ToolBarResource* ResourceSet::FindToolBar(UINT id) const {
    return FindById(toolBars, id);
}

const DialogTemplate* ResourceSet::FindDialog(UINT id) const {
    return FindById(dialogs, id);
}

CString ResourceSet::LoadString(UINT id) const {
    // A missing string and an empty one look alike to the caller here; FindString tells them
    // apart.
    const CString* text = FindString(id);
    return text != nullptr ? *text : CString();
}

bool ResourceSet::ExtractSubString(CString& out, const CString& full, int index, wchar_t sep) {
    // Emptied before full is read, so out must not be the same object as full.
    out.Empty();
    if (index < 0) {
        return false;
    }
    const std::wstring& s = full.Str();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t next = s.find(sep, start);
        if (next == std::wstring::npos) {
            return false;
        }
        start = next + 1;
    }
    // An empty part still counts: in "a\n", part 1 starts at the string's end and gives an empty
    // out with true, while part 2 finds no further separator and gives false.
    const std::size_t end = s.find(sep, start);
    out = CString(s.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    return true;
}

const ResourceSet* AfxGetResources() {
    const CAppHost* host = AfxGetHost();
    return host != nullptr ? host->GetResources() : nullptr;
}
