/*
 * Carries the view's switches between the view, the application's profile and the menu. Restore
 * reads the stored numbers into the view; Toggle and SetHiddenLines change the view first and then
 * store the result. The two update methods take the menu's state from the view alone, never from
 * the profile. A hidden-line mode is stored as its position in one array, so reordering that array
 * changes the meaning of numbers already stored.
 */
#include "app/desktop/ViewSwitches.h"

#include "app/desktop/CMainFrame.h"
#include "app/desktop/Resource.h"
#include "platform/window/CWinApp.h"
#include "view/COskeltView.h"

#include <iterator>

namespace {

// The settings' numbers of the hidden lines' modes, in order.
constexpr HiddenLineMode kHiddenLineModes[] = {HiddenLineMode::showAll, HiddenLineMode::dim,
                                               HiddenLineMode::hide};
constexpr int kModes = static_cast<int>(std::size(kHiddenLineModes));

// The range is checked before the array is indexed, as a stored number can be anything: 2 gives
// hide, 3 or -1 gives showAll.
HiddenLineMode HiddenLineModeOf(int setting) {
    return setting >= 0 && setting < kModes ? kHiddenLineModes[setting] : HiddenLineMode::showAll;
}

// The inverse of HiddenLineModeOf, by search in the same array, so the two cannot disagree: dim
// gives 1.
int SettingOf(HiddenLineMode mode) {
    for (int k = 0; k < kModes; ++k) {
        if (kHiddenLineModes[k] == mode) {
            return k;
        }
    }
    return 0;
}

UINT CommandOf(HiddenLineMode mode) {
    switch (mode) {
    case HiddenLineMode::dim:
        return ID_VIEW_HIDDEN_DIM;
    case HiddenLineMode::hide:
        return ID_VIEW_HIDDEN_HIDE;
    case HiddenLineMode::showAll:
        break;
    }
    return ID_VIEW_HIDDEN_SHOW_ALL;
}

} // namespace

void ViewSwitches::Restore(COskeltView& view, const CWinApp* app) {
    // A missing entry reads as 0, which means off for the two switches and showAll for the mode.
    const auto setting = [app](const wchar_t* entry) {
        return app != nullptr ? app->GetProfileInt(CMainFrame::kSettingsSection, entry, 0) : 0;
    };
    view.SetSmoothLines(setting(CMainFrame::kSmoothLinesEntry) != 0);
    view.SetFitToWindow(setting(CMainFrame::kFitPictureEntry) != 0);
    view.SetHiddenLines(HiddenLineModeOf(setting(CMainFrame::kHiddenLinesEntry)));
}

void ViewSwitches::Toggle(COskeltView* view, const wchar_t* entry, Get get, Set set) {
    if (view == nullptr) {
        return;
    }
    (view->*set)(!(view->*get)());
    if (CWinApp* app = AfxGetApp()) {
        // The state is read back from the view, so the profile gets what the view holds after the
        // change.
        app->WriteProfileInt(CMainFrame::kSettingsSection, entry, (view->*get)() ? 1 : 0);
    }
}

void ViewSwitches::Update(CCmdUI* pCmdUI, const COskeltView* view, Get get) {
    pCmdUI->Enable(view != nullptr ? TRUE : FALSE);
    pCmdUI->SetCheck(view != nullptr && (view->*get)() ? 1 : 0);
}

void ViewSwitches::SetHiddenLines(COskeltView* view, HiddenLineMode mode) {
    if (view == nullptr) {
        return;
    }
    view->SetHiddenLines(mode);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(CMainFrame::kSettingsSection, CMainFrame::kHiddenLinesEntry,
                             SettingOf(mode));
    }
}

void ViewSwitches::UpdateHiddenLines(CCmdUI* pCmdUI, const COskeltView* view) {
    pCmdUI->Enable(view != nullptr ? TRUE : FALSE);
    // Runs for one menu item at a time; the item whose id matches the mode's command gets the
    // mark.
    pCmdUI->SetRadio(view != nullptr && CommandOf(view->GetHiddenLines()) == pCmdUI->m_nID);
}
