/*
 * Builds the program's menu, keys, toolbar, texts and dialogs as data in memory. A function makes
 * each resource, BuildResources gathers them into one ResourceSet, and GetOskeltResources keeps
 * that set for the rest of the run. Command ids join the parts: File > Open is the same id in the
 * string table, the menu, the accelerators and the toolbar. Key names in the menu and in the
 * Keyboard and Mouse dialog are only text, so a changed key has to be changed by hand in each of
 * these places.
 */
#include "app/desktop/OskeltResources.h"

#include "app/desktop/Resource.h"
#include "app/desktop/ScenePanelStrings.h"
#include "platform/window/resources/DialogRowLayout.h"

#ifndef OSKELT_VERSION
#error "OSKELT_VERSION is defined by the build"
#endif

namespace {

using Item = DialogTemplate::Item;
using Kind = DialogTemplate::Item::Kind;
using MenuItem = MenuResource::Item;
using Rows = DialogRowLayout;

// Labels, group boxes and the icon pass no style, hence the default of 0. Positions and sizes are
// dialog units, which scale with the dialog's font, not pixels.
Item Control(Kind kind, int id, const wchar_t* text, int x, int y, int cx, int cy,
             DWORD style = 0) {
    return Item::Control(kind, id, text, x, y, cx, cy, style);
}

Item Icon(UINT iconId, int x, int y) {
    // The control takes the icon's size; 20 x 20 units is what it is laid out for.
    Item item = Control(Kind::Icon, IDC_STATIC, L"", x, y, 20, 20);
    // Control has no parameter for the picture, so it is set afterwards. The control's own id
    // stays IDC_STATIC, which the labels share, so it cannot serve to look this control up.
    item.iconId = iconId;
    return item;
}

std::vector<StringResource> StringTable() {
    // A command's text has two parts split by a newline: "Open an existing document\nOpen" gives
    // the status bar the sentence and the tooltip the last word. The IDR_MAINFRAME entry is the
    // document template's string, whose fields are found by position, so its newlines must stay
    // even where nothing stands between them.
    std::vector<StringResource> table = {
        {IDR_MAINFRAME, L"Oskelt\n\nOskelt\n\n\nOskelt.Document\nOskelt.Document"},
        {AFX_IDS_APP_TITLE, L"Oskelt"},
        {AFX_IDS_IDLEMESSAGE, L"Ready"},
        {ID_VIEW_INITIALIZE, L"Initialize scene\nInitialize"},
        {ID_VIEW_PARAMETERS, L"Change parameters\nParameters"},

        {ID_FILE_NEW, L"Create a new document\nNew"},
        {ID_FILE_OPEN, L"Open an existing document\nOpen"},
        {ID_FILE_EXPORT_PICTURE,
         L"Save the picture as a PNG, JPEG, BMP or SVG file\nExport Picture"},
        {ID_VIEW_RELOAD_ON_CHANGE,
         L"Load the scene again whenever its file changes on disk\nReload on Change"},
        {ID_VIEW_SMOOTH_LINES, L"Draw the lines antialiased, with soft edges\nSmooth Lines"},
        {ID_VIEW_HIDDEN_SHOW_ALL,
         L"Draw every line, also where a superquadric hides it\nShow All Lines"},
        {ID_VIEW_HIDDEN_DIM, L"Draw the lines that a superquadric hides dimmed\nDim Hidden Lines"},
        {ID_VIEW_HIDDEN_HIDE, L"Leave out the lines that a superquadric hides\nHide Hidden Lines"},
        {ID_VIEW_FRONT, L"Look at the scene from the front\nFront"},
        {ID_VIEW_BACK, L"Look at the scene from the back\nBack"},
        {ID_VIEW_LEFT, L"Look at the scene from the left\nLeft"},
        {ID_VIEW_RIGHT, L"Look at the scene from the right\nRight"},
        {ID_VIEW_TOP, L"Look down on the scene from the top\nTop"},
        {ID_VIEW_BOTTOM, L"Look up at the scene from the bottom\nBottom"},
        {ID_VIEW_ISOMETRIC, L"Look at the scene from a corner, all three axes alike\nIsometric"},
        {ID_VIEW_ORTHOGRAPHIC,
         L"Draw without perspective, parallel lines staying parallel\nOrthographic"},
        {ID_VIEW_FIT_PICTURE,
         L"Make the picture as large as the window and follow its size\nFit Picture to Window"},
        {ID_EDIT_COPY_PICTURE, L"Copy the picture to the clipboard as an image\nCopy Picture"},
        {ID_EDIT_COPY_CAMERA,
         L"Copy the camera to the clipboard as text, to paste it back later\nCopy Camera"},
        {ID_EDIT_PASTE_CAMERA, L"Take the camera from the clipboard's text\nPaste Camera"},
        {ID_FILE_CLOSE, L"Close the active document\nClose"},
        {ID_FILE_SAVE, L"Save the active document\nSave"},
        {ID_FILE_SAVE_AS, L"Save the active document under a new name\nSave As"},

        {ID_EDIT_CLEAR, L"Erase the selection\nErase"},
        {ID_EDIT_CLEAR_ALL, L"Erase everything\nErase All"},
        {ID_EDIT_COPY, L"Copy the selection to the clipboard\nCopy"},
        {ID_EDIT_CUT, L"Cut the selection to the clipboard\nCut"},
        {ID_EDIT_FIND, L"Find the given text\nFind"},
        {ID_EDIT_PASTE, L"Insert the clipboard's contents\nPaste"},
        {ID_EDIT_REPEAT, L"Repeat the last action\nRepeat"},
        {ID_EDIT_REPLACE, L"Replace the given text with other text\nReplace"},
        {ID_EDIT_SELECT_ALL, L"Select the whole document\nSelect All"},
        {ID_EDIT_UNDO, L"Undo the last action\nUndo"},
        {ID_EDIT_REDO, L"Redo the action last undone\nRedo"},
        {ID_WINDOW_SPLIT, L"Split the active window into panes\nSplit"},

        {ID_HELP_KEYS, L"Show the mouse and keyboard controls\nKeyboard and Mouse"},
        {ID_APP_ABOUT, L"Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, L"Quit the application; prompts to save documents\nExit"},
        {ID_NEXT_PANE, L"Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, L"Switch back to the previous window pane\nPrevious Pane"},

        {ID_INDICATOR_EXT, L"EXT"},
        {ID_INDICATOR_CAPS, L"CAP"},
        {ID_INDICATOR_NUM, L"NUM"},
        {ID_INDICATOR_SCRL, L"SCRL"},
        {ID_INDICATOR_OVR, L"OVR"},
        {ID_INDICATOR_REC, L"REC"},

        {ID_VIEW_TOOLBAR, L"Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, L"Show or hide the status bar\nToggle StatusBar"},
    };
    // Both ends are included. The recent files' ids are consecutive, and each needs an entry of
    // its own for its prompt, though the menu below names only the first.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        table.push_back({id, L"Open this document"});
    }
    // The Scene panel's texts go into this table because ScenePanel loads them by id, as it does
    // its title.
    AddScenePanelStrings(table);
    return table;
}

// The digits are the picture's keys, on the keypad or the top row, not
// accelerators.
MenuItem StandardViewsMenu() {
    // The letters after & differ within a popup, so that one key reaches one item: Back has B, so
    // Bottom takes o. The text after the tab is only shown and binds nothing.
    return MenuItem::Popup(L"Standard &Views",
                           {
                               MenuItem::Command(ID_VIEW_FRONT, L"&Front\t1"),
                               MenuItem::Command(ID_VIEW_BACK, L"&Back\tCtrl+1"),
                               MenuItem::Command(ID_VIEW_LEFT, L"&Left\tCtrl+3"),
                               MenuItem::Command(ID_VIEW_RIGHT, L"&Right\t3"),
                               MenuItem::Command(ID_VIEW_TOP, L"&Top\t7"),
                               MenuItem::Command(ID_VIEW_BOTTOM, L"B&ottom\tCtrl+7"),
                               MenuItem::Command(ID_VIEW_ISOMETRIC, L"&Isometric\t9"),
                           });
}

MenuItem HiddenLinesMenu() {
    return MenuItem::Popup(L"&Hidden Lines",
                           {
                               MenuItem::Command(ID_VIEW_HIDDEN_SHOW_ALL, L"&Show All"),
                               MenuItem::Command(ID_VIEW_HIDDEN_DIM, L"&Dim"),
                               MenuItem::Command(ID_VIEW_HIDDEN_HIDE, L"&Hide"),
                           });
}

MenuResource MainMenu() {
    // Marks where the recent files go: as in MFC, the item with this id gives way to the file
    // names. Grayed, it cannot be chosen while there are none.
    MenuItem recentFile = MenuItem::Command(ID_FILE_MRU_FILE1, L"Recent File");
    recentFile.grayed = true;
    // Popups and items appear in the order listed. The letters after & are kept distinct within
    // each popup: in View, Status Bar has S, so Scene Panel takes e and Smooth Lines m.
    return {
        IDR_MAINFRAME,
        {
            MenuItem::Popup(
                L"&File",
                {
                    MenuItem::Command(ID_FILE_NEW, L"&New\tCtrl+N"),
                    MenuItem::Command(ID_FILE_OPEN, L"&Open...\tCtrl+O"),
                    MenuItem::Command(ID_FILE_SAVE, L"&Save\tCtrl+S"),
                    MenuItem::Command(ID_FILE_SAVE_AS, L"Save &As...\tCtrl+Shift+S"),
                    MenuItem::Separator(),
                    MenuItem::Command(ID_FILE_EXPORT_PICTURE, L"&Export Picture...\tCtrl+E"),
                    MenuItem::Separator(),
                    recentFile,
                    MenuItem::Separator(),
                    MenuItem::Command(ID_APP_EXIT, L"E&xit\tCtrl+Q"),
                }),
            MenuItem::Popup(
                L"&Edit",
                {
                    MenuItem::Command(ID_EDIT_UNDO, L"&Undo\tCtrl+Z"),
                    MenuItem::Command(ID_EDIT_REDO, L"&Redo\tCtrl+Shift+Z"),
                    MenuItem::Separator(),
                    MenuItem::Command(ID_EDIT_COPY_PICTURE, L"&Copy Picture\tCtrl+C"),
                    MenuItem::Command(ID_EDIT_COPY_CAMERA, L"Copy C&amera\tCtrl+Shift+C"),
                    MenuItem::Command(ID_EDIT_PASTE_CAMERA, L"&Paste Camera\tCtrl+Shift+V"),
                }),
            MenuItem::Popup(L"&View",
                            {
                                MenuItem::Command(ID_VIEW_TOOLBAR, L"&Toolbar"),
                                MenuItem::Command(ID_VIEW_STATUS_BAR, L"&Status Bar"),
                                MenuItem::Command(ID_VIEW_SCENE_PANEL, L"Sc&ene Panel\tF4"),
                                MenuItem::Separator(),
                                // Home is the picture's key, not an accelerator.
                                MenuItem::Command(ID_VIEW_INITIALIZE, L"&Initialize\tHome"),
                                MenuItem::Command(ID_VIEW_PARAMETERS, L"&Parameters"),
                                MenuItem::Separator(),
                                StandardViewsMenu(),
                                MenuItem::Command(ID_VIEW_ORTHOGRAPHIC, L"&Orthographic\t5"),
                                MenuItem::Separator(),
                                MenuItem::Command(ID_VIEW_SMOOTH_LINES, L"S&mooth Lines"),
                                MenuItem::Command(ID_VIEW_FIT_PICTURE, L"&Fit Picture to Window"),
                                HiddenLinesMenu(),
                                MenuItem::Command(ID_VIEW_RELOAD_ON_CHANGE, L"&Reload on Change"),
                            }),
            MenuItem::Popup(L"&Help",
                            {
                                MenuItem::Command(ID_HELP_KEYS, L"&Keyboard and Mouse\tF1"),
                                MenuItem::Command(ID_APP_ABOUT, L"&About Oskelt..."),
                            }),
        },
    };
}

// The bindings behind the key names shown in the menu. A letter is written as a capital, which is
// its virtual-key code and does not imply Shift: 'S' with Control is Save, and only the added
// Shift flag makes it Save As. Redo has two entries, Ctrl+Shift+Z and Ctrl+Y, of which the menu
// shows the first. Accelerators act wherever the focus is in the window, so a plain digit here
// would be taken away from a number being typed in the Scene panel.
AcceleratorResource MainAccelerators() {
    return {
        IDR_MAINFRAME,
        {
            {'N', AcceleratorResource::Control, ID_FILE_NEW},
            {'O', AcceleratorResource::Control, ID_FILE_OPEN},
            {'S', AcceleratorResource::Control, ID_FILE_SAVE},
            {'S', AcceleratorResource::Control | AcceleratorResource::Shift, ID_FILE_SAVE_AS},
            {'E', AcceleratorResource::Control, ID_FILE_EXPORT_PICTURE},
            {VK_F6, 0, ID_NEXT_PANE},
            {VK_F6, AcceleratorResource::Shift, ID_PREV_PANE},
            // The desktops' standard Quit.
            {'Q', AcceleratorResource::Control, ID_APP_EXIT},
            {VK_F1, 0, ID_HELP_KEYS},
            {'C', AcceleratorResource::Control, ID_EDIT_COPY_PICTURE},
            {'C', AcceleratorResource::Control | AcceleratorResource::Shift, ID_EDIT_COPY_CAMERA},
            {'V', AcceleratorResource::Control | AcceleratorResource::Shift, ID_EDIT_PASTE_CAMERA},
            {VK_F4, 0, ID_VIEW_SCENE_PANEL},
            {'Z', AcceleratorResource::Control, ID_EDIT_UNDO},
            {'Z', AcceleratorResource::Control | AcceleratorResource::Shift, ID_EDIT_REDO},
            {'Y', AcceleratorResource::Control, ID_EDIT_REDO},
        },
    };
}

// The id stands twice because the toolbar and its bitmap share it. The list gives the buttons from
// left to right, and as in an MFC toolbar the bitmap's images follow it with none for a separator:
// New, Open, Initialize, Parameters and About are images 0 to 4. A button inserted here needs its
// image at the same place.
ToolBarResource MainToolBar() {
    return {
        IDR_MAINFRAME,
        IDR_MAINFRAME,
        {16, 15},
        {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_VIEW_INITIALIZE, ID_VIEW_PARAMETERS,
         ID_SEPARATOR, ID_APP_ABOUT},
    };
}

// Shared by the three dialogs. A modal frame cannot be resized by dragging, so controls at fixed
// places stay in view.
constexpr DWORD kDialogStyle = DialogTemplate::ModalFrame | DialogTemplate::Popup |
                               DialogTemplate::Caption | DialogTemplate::SysMenu;
// AutoHScroll lets a number longer than its box scroll; without it typing stops at the right edge.
constexpr DWORD kEditStyle = Item::Border | Item::TabStop | Item::AutoHScroll;

// Across the 235 units, the icon ends at 11 + 20 = 31, the texts run from 40 to 159 and the button
// from 178 to 228, leaving a margin of 7. The version is joined to the name as adjacent literals,
// so OSKELT_VERSION has to be a string literal, and the joined text has to fit in 119 units.
DialogTemplate AboutBox() {
    return {
        IDD_ABOUTBOX,
        L"About Oskelt",
        235,
        55,
        L"MS Shell Dlg",
        8,
        kDialogStyle,
        {
            Icon(IDR_MAINFRAME, 11, 17),
            Control(Kind::Label, IDC_STATIC, L"Oskelt " OSKELT_VERSION, 40, 10, 119, 8),
            Control(Kind::Label, IDC_STATIC, L"Superquadric wireframe viewer", 40, 25, 119, 8),
            Control(Kind::DefPushButton, IDOK, L"OK", 178, 7, 50, 16, Item::TabStop | Item::Group),
        },
    };
}

// The list's order is also the tab order: OK, Cancel, then r, d, zNear and zFar. A label stands 3
// units lower than its edit, since (14 - 8) / 2 centres a text 8 high beside a box 14 high. The
// zNear and zFar labels both end at 115 (93 + 22 and 97 + 18), 4 units before their edits.
DialogTemplate ParametersDialog() {
    return {
        IDD_PARAMETERS,
        L"Parameters",
        252,
        58,
        L"MS Shell Dlg",
        8,
        kDialogStyle,
        {
            Control(Kind::DefPushButton, IDOK, L"OK", 195, 10, 50, 14, Item::TabStop),
            Control(Kind::PushButton, IDCANCEL, L"Cancel", 195, 29, 50, 14, Item::TabStop),
            Control(Kind::GroupBox, IDC_STATIC, L"Mouse", 7, 0, 71, 51),
            Control(Kind::GroupBox, IDC_STATIC, L"Clipping", 87, 0, 99, 51),
            Control(Kind::Label, IDC_STATIC, L"r:", 15, 13, 8, 8),
            Control(Kind::Label, IDC_STATIC, L"d:", 15, 33, 8, 8),
            Control(Kind::Label, IDC_STATIC, L"zNear:", 93, 13, 22, 8),
            Control(Kind::Label, IDC_STATIC, L"zFar:", 97, 33, 18, 8),
            Control(Kind::Edit, IDC_EDIT_R, L"", 31, 10, 40, 14, kEditStyle),
            Control(Kind::Edit, IDC_EDIT_D, L"", 31, 30, 40, 14, kEditStyle),
            Control(Kind::Edit, IDC_EDIT_ZNEAR, L"", 119, 10, 59, 14, kEditStyle),
            Control(Kind::Edit, IDC_EDIT_ZFAR, L"", 119, 30, 59, 14, kEditStyle),
        },
    };
}

// Every control of the mouse and the keyboard, a row each: what to do on the
// left, what it does on the right. Every key of the accelerator table that
// does something is among them, written as Qt names it ("Ctrl+Q").
DialogTemplate KeysDialog() {
    // Size and controls are left empty here because they follow from the rows laid out below.
    DialogTemplate dialog = {
        IDD_KEYS, L"Keyboard and Mouse", 0, 0, L"MS Shell Dlg", 8, kDialogStyle, {},
    };
    // The order carries the grouping: a row belongs to the last frame before it. The keys of the
    // views repeat StandardViewsMenu, where 1, 3 and 7 are front, right and top and Ctrl gives the
    // opposite side. The button is passed at 0, 0, since its place depends on how many rows come
    // before it.
    DialogRowLayout::LayOut(
        dialog,
        {
            Rows::Frame(L"Mouse"),
            Rows::Row(L"Left-button drag", L"Turn the scene"),
            Rows::Row(L"Middle-button drag", L"Move the scene in the picture's plane"),
            Rows::Row(L"Shift+left-button drag", L"Move the scene, as the middle button does"),
            Rows::Row(L"Wheel away from you", L"Move the camera nearer the scene"),
            Rows::Row(L"Wheel towards you", L"Move the camera away from the scene"),
            Rows::Frame(L"Keyboard, on the picture"),
            Rows::Row(L"Arrow keys", L"Turn the scene as a drag of 10 pixels"),
            Rows::Row(L"Shift+arrow keys", L"Turn the scene as a drag of 1 pixel"),
            Rows::Row(L"+ or =", L"Move the camera a wheel notch nearer"),
            Rows::Row(L"-", L"Move the camera a wheel notch away"),
            Rows::Row(L"Home", L"View > Initialize"),
            Rows::Row(L"1, 3, 7", L"Front, right and top view (keypad or top row)"),
            Rows::Row(L"Ctrl+1, Ctrl+3, Ctrl+7", L"Back, left and bottom view"),
            Rows::Row(L"9", L"Isometric view"),
            Rows::Row(L"5", L"View > Orthographic, on or off"),
            Rows::Row(L"Page Up, Page Down", L"Scroll a large picture by a page"),
            Rows::Row(L"Ctrl+arrow keys", L"Scroll by a tenth of the window"),
            Rows::Frame(L"Keyboard, anywhere in the window"),
            Rows::Row(L"Ctrl+N", L"File > New"),
            Rows::Row(L"Ctrl+O", L"File > Open"),
            Rows::Row(L"Ctrl+S", L"File > Save"),
            Rows::Row(L"Ctrl+Shift+S", L"File > Save As"),
            Rows::Row(L"Ctrl+E", L"File > Export Picture"),
            Rows::Row(L"Ctrl+Q", L"File > Exit"),
            Rows::Row(L"F1", L"Help > Keyboard and Mouse"),
            Rows::Row(L"Ctrl+C", L"Edit > Copy Picture"),
            Rows::Row(L"Ctrl+Shift+C", L"Edit > Copy Camera"),
            Rows::Row(L"Ctrl+Shift+V", L"Edit > Paste Camera"),
            Rows::Row(L"F4", L"View > Scene Panel"),
            Rows::Row(L"Ctrl+Z", L"Edit > Undo"),
            Rows::Row(L"Ctrl+Shift+Z", L"Edit > Redo"),
            Rows::Row(L"Ctrl+Y", L"Edit > Redo"),
            // One row: its frame ends closer under it.
            Rows::Frame(L"Drag and drop", 12),
            Rows::Row(L"A file dropped on it", L"Opens as File > Open does"),
        },
        Control(Kind::DefPushButton, IDOK, L"OK", 0, 0, 50, 14, Item::TabStop));
    return dialog;
}

// A new menu or dialog function has to be added to its list here as well, or its resource is not
// part of the set. The menu, accelerators and toolbar can share IDR_MAINFRAME because each kind
// has its own list.
ResourceSet BuildResources() {
    ResourceSet set;
    set.strings = StringTable();
    set.menus = {MainMenu()};
    set.accelerators = {MainAccelerators()};
    set.toolBars = {MainToolBar()};
    set.dialogs = {AboutBox(), ParametersDialog(), KeysDialog()};
    return set;
}

} // namespace

// The reference stays valid until static objects are destroyed at exit, so a caller may keep it.
const ResourceSet& GetOskeltResources() {
    // A local static is built during the first call, and only once even if several threads arrive
    // together. This also keeps it independent of the order in which the files' globals are
    // initialised.
    static const ResourceSet resources = BuildResources();
    return resources;
}
