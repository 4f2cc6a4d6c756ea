/*
 * Builds the program's strings, menu, accelerators, toolbar and dialogs in code, as a resource
 * script would declare them. GetOskeltResources has BuildResources assemble them at its first call
 * and hands out that same set from then on. The tables are tied together by ids: a menu command, a
 * key and a toolbar button with the same id mean the same command and share one string.
 * IDR_MAINFRAME is the common id of the menu, the accelerators, the toolbar and the document
 * string. A new command therefore often needs an entry in several of the functions.
 */
#include "app/OskeltResources.h"

#include "app/Resource.h"
#include "scene/SceneField.h"

#ifndef OSKELT_VERSION
#error "OSKELT_VERSION is defined by the build"
#endif

namespace {

using Item = DialogTemplate::Item;
using Kind = DialogTemplate::Item::Kind;
using MenuItem = MenuResource::Item;

// Shortens the templates below. Labels, group boxes and icons use the default style of 0, while
// buttons and edit fields pass theirs.
Item Control(Kind kind, int id, const wchar_t* text, int x, int y, int cx, int cy,
             DWORD style = 0) {
    return Item::Control(kind, id, text, x, y, cx, cy, style);
}

Item Icon(UINT iconId, int x, int y) {
    // The control takes the icon's size; 20 x 20 units is what it is laid out for.
    Item item = Control(Kind::Icon, IDC_STATIC, L"", x, y, 20, 20);
    // Control has no parameter for the icon, so its id is set afterwards and the text stays empty.
    item.iconId = iconId;
    return item;
}

// A line of text nobody addresses.
Item Label(const wchar_t* text, int x, int y, int cx) {
    // Labels share IDC_STATIC, so none can be found by its id. A height of 8 units holds one line
    // of text.
    return Control(Kind::Label, IDC_STATIC, text, x, y, cx, 8);
}

// The Scene panel's texts (Resource.h): per superquadric the same labels and
// prompts, which name their superquadric.
void AddScenePanelStrings(std::vector<StringResource>& table) {
    // The string of the panel's own command is added here, not in the list in StringTable, so that
    // list must not repeat it.
    table.push_back(
        {ID_VIEW_SCENE_PANEL, L"Show or hide the panel of the scene's numbers\nScene Panel"});
    table.push_back({IDS_SCENE_PANEL_TITLE, L"Scene"});
    // The position in this array and in notes is the group's number, from which the ids are
    // computed below. Moving an entry gives its text to another group.
    const wchar_t* const groups[5] = {L"Picture", L"Mouse", L"Superquadric 1", L"Superquadric 2",
                                      L"Superquadric 3"};
    const wchar_t* const notes[5] = {
        L"The size in pixels of the picture drawn.",
        L"r: radians the scene turns per pixel of drag; d: how far the camera moves per wheel "
        L"notch.",
        nullptr, nullptr, nullptr};
    const wchar_t* const exponents =
        L"e1: squareness along the axis, e2: squareness around it; 1 round, near 0 square, 2 "
        L"diamond, above 2 pinched";
    // Groups 0 and 1 have notes of their own. Groups 2 to 4, the superquadrics, have null there
    // and share the text on the exponents.
    for (UINT g = 0; g < 5; ++g) {
        table.push_back({IDS_SCENE_GROUP_FIRST + g, groups[g]});
        table.push_back({IDS_SCENE_NOTE_FIRST + g, notes[g] != nullptr ? notes[g] : exponents});
    }
    // The rows stand in the order of the field numbers, 0 for the width to 3 for d. The ids are a
    // base plus that number, so a row put in between would shift the texts of all fields after it.
    const struct {
        const wchar_t* label;
        const wchar_t* prompt;
        const wchar_t* tip;
    } top[4] = {
        {L"Width:", L"The width of the picture in pixels, 0 or more", L"Picture width"},
        {L"Height:", L"The height of the picture in pixels, 0 or more", L"Picture height"},
        {L"r:", L"Radians the scene turns per pixel of a drag with the left mouse button",
         L"Turn per pixel of drag"},
        {L"d:", L"World units the camera moves per notch of the mouse wheel",
         L"Camera travel per wheel notch"},
    };
    for (UINT f = 0; f < 4; ++f) {
        table.push_back({IDS_SCENE_LABEL_FIRST + f, top[f].label});
        // The prompt and the tip become one string with a line break between them, the form the
        // command strings have. The CString is needed because two wchar_t pointers cannot be
        // added.
        table.push_back(
            {IDS_SCENE_PROMPT_FIRST + f, CString(top[f].prompt) + L"\n" + CString(top[f].tip)});
    }
    // One set of eight rows serves every superquadric; the loop below puts the superquadric's
    // number before each prompt. The constants 4 and 8 there are the lengths of these two arrays
    // and must change with them.
    const struct {
        const wchar_t* label;
        const wchar_t* prompt;
        const wchar_t* tip;
    } parts[8] = {
        {L"e1:",
         L"Latitude exponent: squareness along the axis (1 round, near 0 square, 2 "
         L"diamond, above 2 pinched)",
         L"Squareness along the axis"},
        {L"e2:",
         L"Longitude exponent: squareness around the axis (1 round, near 0 square, 2 "
         L"diamond, above 2 pinched)",
         L"Squareness around the axis"},
        {L"Scale x:", L"Scale factor along x", L"Scale along x"},
        {L"Scale y:", L"Scale factor along y", L"Scale along y"},
        {L"Scale z:", L"Scale factor along z, the polar axis", L"Scale along z"},
        {L"Meridians:", L"Number of meridians, the lines from pole to pole; 0 or more",
         L"Meridians"},
        {L"Parallels:", L"Number of parallels, the closed lines around the axis; 0 or more",
         L"Parallels"},
        {L"Subdivision:", L"Points per segment of the lines; 0 or more", L"Subdivision"},
    };
    for (UINT k = 0; k < static_cast<UINT>(SceneField::kQuadrics); ++k) {
        for (UINT part = 0; part < 8; ++part) {
            // The field numbers go on after the four of the picture and the mouse, eight for each
            // superquadric. Meridians, part 5, of the second superquadric, k = 1, is field 4 + 8 +
            // 5 = 17. With three superquadrics the last field is 4 + 16 + 7 = 27, so each range of
            // ids needs 28 free numbers from its base.
            const UINT f = 4 + 8 * k + part;
            table.push_back({IDS_SCENE_LABEL_FIRST + f, parts[part].label});
            // k counts from 0, while the user sees superquadrics counted from 1.
            table.push_back({IDS_SCENE_PROMPT_FIRST + f,
                             CString(L"Superquadric ") + CString(std::to_wstring(k + 1)) + L": " +
                                 parts[part].prompt + L"\n" + parts[part].tip});
        }
    }
}

// In a command's string the text before the line break is the longer prompt for the status bar and
// the text after it the short tip, as in MFC. The table also has strings for standard commands
// that the menu does not offer, such as ID_EDIT_CUT and ID_WINDOW_SPLIT.
std::vector<StringResource> StringTable() {
    // The first string is the document string in MFC's order, seven fields parted by line breaks.
    // The second, fourth and fifth are empty, and the last two are the registered type's id and
    // name. The breaks of the empty fields must stay, or the later fields move to the wrong place.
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
    // The ids of the recent files follow one another, and both ends are included; each gets the
    // same prompt.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        table.push_back({id, L"Open this document"});
    }
    AddScenePanelStrings(table);
    return table;
}

// The digits are the picture's keys, on the keypad or the top row, not
// accelerators.
MenuItem StandardViewsMenu() {
    // What follows the tab in a command's text is just shown, so changing it changes no key. For
    // 1, 3 and 7, Ctrl gives the opposite view: 3 looks from the right, Ctrl+3 from the left.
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
    // The three commands are the choices of one setting. The letter after each & differs from the
    // others in its popup, so that one key press picks one command.
    return MenuItem::Popup(L"&Hidden Lines",
                           {
                               MenuItem::Command(ID_VIEW_HIDDEN_SHOW_ALL, L"&Show All"),
                               MenuItem::Command(ID_VIEW_HIDDEN_DIM, L"&Dim"),
                               MenuItem::Command(ID_VIEW_HIDDEN_HIDE, L"&Hide"),
                           });
}

// The keys named after the tabs must be kept in step with MainAccelerators by hand. Home and the
// digits are the exception, being keys of the picture. A letter marked with & should stay unique
// within its popup.
MenuResource MainMenu() {
    // Holds the place of the recent files in the File menu, under the first of their ids. It is
    // made ahead of the list because grayed is set in a step of its own.
    MenuItem recentFile = MenuItem::Command(ID_FILE_MRU_FILE1, L"Recent File");
    recentFile.grayed = true;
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

// Letters are written as capitals, which are also their virtual-key codes; the capital does not
// mean Shift. Shift is a flag of its own, and it is what tells Save As from Save and Redo from
// Undo. Redo has two rows, of which the menu shows Ctrl+Shift+Z. A key added here also belongs in
// the menu's text and in KeysDialog; the two F6 rows are listed in neither.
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

// The buttons appear in the order of this list, with ID_SEPARATOR as a gap between groups. Each
// button repeats the id of a menu command, so both run the same command and share its string.
ToolBarResource MainToolBar() {
    return {
        IDR_MAINFRAME,
        IDR_MAINFRAME,
        {16, 15},
        {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_VIEW_INITIALIZE, ID_VIEW_PARAMETERS,
         ID_SEPARATOR, ID_APP_ABOUT},
    };
}

// Shared by the three dialogs: a title bar with a system menu, and a frame that cannot be dragged
// to another size. The layouts below rely on that, since their controls have fixed places.
constexpr DWORD kDialogStyle = DialogTemplate::ModalFrame | DialogTemplate::Popup |
                               DialogTemplate::Caption | DialogTemplate::SysMenu;
// AutoHScroll lets a number be longer than the field is wide, and TabStop lets the Tab key reach
// it.
constexpr DWORD kEditStyle = Item::Border | Item::TabStop | Item::AutoHScroll;

// The version is joined to the wide literal before it simply by standing next to it, so
// OSKELT_VERSION must be a string literal and not a variable. The button ends at 178 + 50 = 228,
// which leaves a margin of 7 units to the width of 235.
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

// The four fields hold the same numbers, in the same order, as the option --params. They are empty
// in the template, so their values have to be put in when the dialog opens. The Tab key follows
// the order of this list: OK, Cancel, r, d, zNear, zFar. The labels of the clipping fields start
// at different places but both end at 115, 4 units before their fields: 93 + 22 and 97 + 18.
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
    // Rows are 10 units apart, with the first 12 below the top of its box. A box of several rows
    // is 10 units per row and 18 more in height: 5 rows give 68, 11 give 128 and 14 give 158. The
    // next box starts 4 units below. One more row therefore means a box 10 units higher,
    // everything under it moved down by 10, and a dialog height of 431 instead of 421. The left
    // column ends at 15 + 85 = 100, just before the right one at 104, so a longer key name does
    // not fit without moving that column.
    return {
        IDD_KEYS,
        L"Keyboard and Mouse",
        278,
        421,
        L"MS Shell Dlg",
        8,
        kDialogStyle,
        {
            Control(Kind::GroupBox, IDC_STATIC, L"Mouse", 7, 4, 264, 68),
            Label(L"Left-button drag", 15, 16, 85),
            Label(L"Turn the scene", 104, 16, 160),
            Label(L"Middle-button drag", 15, 26, 85),
            Label(L"Move the scene in the picture's plane", 104, 26, 160),
            Label(L"Shift+left-button drag", 15, 36, 85),
            Label(L"Move the scene, as the middle button does", 104, 36, 160),
            Label(L"Wheel away from you", 15, 46, 85),
            Label(L"Move the camera nearer the scene", 104, 46, 160),
            Label(L"Wheel towards you", 15, 56, 85),
            Label(L"Move the camera away from the scene", 104, 56, 160),
            Control(Kind::GroupBox, IDC_STATIC, L"Keyboard, on the picture", 7, 76, 264, 128),
            Label(L"Arrow keys", 15, 88, 85),
            Label(L"Turn the scene as a drag of 10 pixels", 104, 88, 160),
            Label(L"Shift+arrow keys", 15, 98, 85),
            Label(L"Turn the scene as a drag of 1 pixel", 104, 98, 160),
            Label(L"+ or =", 15, 108, 85),
            Label(L"Move the camera a wheel notch nearer", 104, 108, 160),
            Label(L"-", 15, 118, 85),
            Label(L"Move the camera a wheel notch away", 104, 118, 160),
            Label(L"Home", 15, 128, 85),
            Label(L"View > Initialize", 104, 128, 160),
            Label(L"1, 3, 7", 15, 138, 85),
            Label(L"Front, right and top view (keypad or top row)", 104, 138, 160),
            Label(L"Ctrl+1, Ctrl+3, Ctrl+7", 15, 148, 85),
            Label(L"Back, left and bottom view", 104, 148, 160),
            Label(L"9", 15, 158, 85),
            Label(L"Isometric view", 104, 158, 160),
            Label(L"5", 15, 168, 85),
            Label(L"View > Orthographic, on or off", 104, 168, 160),
            Label(L"Page Up, Page Down", 15, 178, 85),
            Label(L"Scroll a large picture by a page", 104, 178, 160),
            Label(L"Ctrl+arrow keys", 15, 188, 85),
            Label(L"Scroll by a tenth of the window", 104, 188, 160),
            Control(Kind::GroupBox, IDC_STATIC, L"Keyboard, anywhere in the window", 7, 208, 264,
                    158),
            Label(L"Ctrl+N", 15, 220, 85),
            Label(L"File > New", 104, 220, 160),
            Label(L"Ctrl+O", 15, 230, 85),
            Label(L"File > Open", 104, 230, 160),
            Label(L"Ctrl+S", 15, 240, 85),
            Label(L"File > Save", 104, 240, 160),
            Label(L"Ctrl+Shift+S", 15, 250, 85),
            Label(L"File > Save As", 104, 250, 160),
            Label(L"Ctrl+E", 15, 260, 85),
            Label(L"File > Export Picture", 104, 260, 160),
            Label(L"Ctrl+Q", 15, 270, 85),
            Label(L"File > Exit", 104, 270, 160),
            Label(L"F1", 15, 280, 85),
            Label(L"Help > Keyboard and Mouse", 104, 280, 160),
            Label(L"Ctrl+C", 15, 290, 85),
            Label(L"Edit > Copy Picture", 104, 290, 160),
            Label(L"Ctrl+Shift+C", 15, 300, 85),
            Label(L"Edit > Copy Camera", 104, 300, 160),
            Label(L"Ctrl+Shift+V", 15, 310, 85),
            Label(L"Edit > Paste Camera", 104, 310, 160),
            Label(L"F4", 15, 320, 85),
            Label(L"View > Scene Panel", 104, 320, 160),
            Label(L"Ctrl+Z", 15, 330, 85),
            Label(L"Edit > Undo", 104, 330, 160),
            Label(L"Ctrl+Shift+Z", 15, 340, 85),
            Label(L"Edit > Redo", 104, 340, 160),
            Label(L"Ctrl+Y", 15, 350, 85),
            Label(L"Edit > Redo", 104, 350, 160),
            Control(Kind::GroupBox, IDC_STATIC, L"Drag and drop", 7, 370, 264, 24),
            Label(L"A file dropped on it", 15, 382, 85),
            Label(L"Opens as File > Open does", 104, 382, 160),
            Control(Kind::DefPushButton, IDOK, L"OK", 221, 400, 50, 14, Item::TabStop),
        },
    };
}

ResourceSet BuildResources() {
    // A menu, table or template made by a function above takes effect just when it is put into the
    // set here. The lists of menus, accelerators and toolbars have one entry each, under
    // IDR_MAINFRAME, while the dialogs are told apart by their own ids.
    ResourceSet set;
    set.strings = StringTable();
    set.menus = {MainMenu()};
    set.accelerators = {MainAccelerators()};
    set.toolBars = {MainToolBar()};
    set.dialogs = {AboutBox(), ParametersDialog(), KeysDialog()};
    return set;
}

} // namespace

const ResourceSet& GetOskeltResources() {
    // Built once, at the first call, which C++ keeps to a single run even when threads arrive
    // together. The set is constant and lives until the program ends, so a reference or pointer to
    // it may be kept.
    static const ResourceSet resources = BuildResources();
    return resources;
}
