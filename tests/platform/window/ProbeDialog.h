// A probe dialog template of each kind of control, the dialog that exchanges
// two numbers with it, and the fixture whose resources hold the template.

#pragma once

#include "platform/core/AfxMessageBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialog.h"
#include "platform/window/DDX_Text.h"
#include "platform/window/resources/ResourceSet.h"
#include "tests/support/DialogTestHost.h"

#include <gtest/gtest.h>

#include <vector>

using Item = DialogTemplate::Item;
using Kind = DialogTemplate::Item::Kind;

inline constexpr UINT kProbeId = 7;
inline constexpr int kFirstEdit = 10;
inline constexpr int kPlainEdit = 11; // no tab stop
inline constexpr int kSecondEdit = 12;
inline constexpr DWORD kEdit = Item::Border | Item::TabStop | Item::AutoHScroll;

inline Item MakeItem(Kind kind, int id, const wchar_t* text, int x, int y, int cx, int cy,
                     DWORD style) {
    return Item::Control(kind, id, text, x, y, cx, cy, style);
}

inline DialogTemplate ProbeTemplate(int pointSize = 8) {
    DialogTemplate t;
    t.id = kProbeId;
    t.caption = L"Probe";
    t.cx = 160;
    t.cy = 80;
    t.fontName = L"MS Shell Dlg";
    t.pointSize = pointSize;
    t.style = DialogTemplate::ModalFrame | DialogTemplate::Popup | DialogTemplate::Caption |
              DialogTemplate::SysMenu;
    t.items = {
        MakeItem(Kind::GroupBox, IDC_STATIC, L"Group", 4, 2, 100, 60, 0),
        MakeItem(Kind::Label, IDC_STATIC, L"&Name:", 8, 12, 30, 8, 0),
        MakeItem(Kind::Edit, kFirstEdit, L"", 40, 10, 50, 14, kEdit),
        MakeItem(Kind::Edit, kPlainEdit, L"", 40, 28, 50, 14, Item::Border),
        MakeItem(Kind::Edit, kSecondEdit, L"", 40, 46, 50, 14, kEdit),
        MakeItem(Kind::DefPushButton, IDOK, L"OK", 110, 6, 44, 14, Item::TabStop),
        MakeItem(Kind::PushButton, IDCANCEL, L"Cancel", 110, 24, 44, 14, Item::TabStop),
        MakeItem(Kind::Icon, IDC_STATIC, L"", 110, 50, 20, 20, 0),
        MakeItem(Kind::Label, IDC_STATIC, L"A&&B", 8, 66, 30, 8, 0),
    };
    // Index 7 is the Icon item in the list above, since Item::Control is given no icon id. Adding
    // or removing an item before it means changing this index too.
    t.items[7].iconId = 128;
    return t;
}

// Two numbers, the second of which must not be negative.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(UINT id = kProbeId, CWnd* parent = nullptr) : CDialog(id, parent) {}

    double first = 0.0;
    double second = 0.0;
    int missingControl = 0; // names a control the template lacks
    std::vector<BOOL> exchanges;

protected:
    // The direction is recorded before the first DDX_Text, so a pass that ends early still leaves
    // its entry in exchanges. The sign check ignores the direction: a negative second is reported
    // when it is loaded into the control as well as when it is read back.
    void DoDataExchange(CDataExchange* pDX) override {
        exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Text(pDX, kFirstEdit, first);
        // Zero is the usual case and skips this. Any other id is exchanged between the two real
        // ones, so first has already been handled when the lookup goes wrong.
        if (missingControl != 0) {
            DDX_Text(pDX, missingControl, first);
        }
        DDX_Text(pDX, kSecondEdit, second);
        if (second < 0) {
            AfxMessageBox(L"second must not be negative", MB_ICONERROR);
            pDX->Fail();
        }
    }
};

class CDialogTest : public testing::Test {
protected:
    CDialogTest() {
        m_resources.dialogs = {ProbeTemplate(), ProbeTemplate(16)};
        // ProbeTemplate gives each template kProbeId, so the 16 point copy needs an id of its own:
        // 8, next to 7 for the 8 point one.
        m_resources.dialogs[1].id = kProbeId + 1;
    }

    // Declared before m_host, which keeps its address: it exists before the host and is destroyed
    // after it. The constructor body fills in the dialogs when the host has already been built.
    ResourceSet m_resources;
    DialogTestHost m_host{&m_resources};
};
