#pragma once

// The ids of the application's resources and commands. The framework's stock
// ids (File, Edit, indicators, bars) come with platform/window/AfxRes.h. The
// ids that a class of a lower layer handles are defined with that class, and
// the resources take them from there: the view's commands from COskeltView,
// the Parameters dialog's template and edits from COskelt_ParamsDialog.

#include "dialogs/COskelt_ParamsDialog.h"
#include "platform/core/AfxTypes.h"
#include "platform/window/AfxRes.h"
#include "view/COskeltView.h"

// Dialog templates.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_PARAMETERS = COskelt_ParamsDialog::IDD;
inline constexpr UINT IDD_KEYS = 131;

// Menu, accelerators, toolbar, its bitmap, the icon and the document template's
// string share one id.
inline constexpr UINT IDR_MAINFRAME = 128;

// Controls of the Parameters dialog.
inline constexpr int IDC_EDIT_R = COskelt_ParamsDialog::IDC_EDIT_R;
inline constexpr int IDC_EDIT_D = COskelt_ParamsDialog::IDC_EDIT_D;
inline constexpr int IDC_EDIT_ZNEAR = COskelt_ParamsDialog::IDC_EDIT_ZNEAR;
inline constexpr int IDC_EDIT_ZFAR = COskelt_ParamsDialog::IDC_EDIT_ZFAR;

// Commands of the view.
inline constexpr UINT ID_VIEW_INITIALIZE = COskeltView::ID_VIEW_INITIALIZE;
inline constexpr UINT ID_VIEW_PARAMETERS = COskeltView::ID_VIEW_PARAMETERS;
inline constexpr UINT ID_VIEW_FRONT = COskeltView::ID_VIEW_FRONT;
inline constexpr UINT ID_VIEW_BACK = COskeltView::ID_VIEW_BACK;
inline constexpr UINT ID_VIEW_LEFT = COskeltView::ID_VIEW_LEFT;
inline constexpr UINT ID_VIEW_RIGHT = COskeltView::ID_VIEW_RIGHT;
inline constexpr UINT ID_VIEW_TOP = COskeltView::ID_VIEW_TOP;
inline constexpr UINT ID_VIEW_BOTTOM = COskeltView::ID_VIEW_BOTTOM;
inline constexpr UINT ID_VIEW_ISOMETRIC = COskeltView::ID_VIEW_ISOMETRIC;
inline constexpr UINT ID_VIEW_ORTHOGRAPHIC = COskeltView::ID_VIEW_ORTHOGRAPHIC;

// Commands of the application and its main frame.
inline constexpr UINT ID_HELP_KEYS = 32775;
inline constexpr UINT ID_FILE_EXPORT_PICTURE = 32776;
inline constexpr UINT ID_VIEW_RELOAD_ON_CHANGE = 32777;
inline constexpr UINT ID_VIEW_SMOOTH_LINES = 32778;
// View > Hidden Lines: Show All, Dim, Hide.
inline constexpr UINT ID_VIEW_HIDDEN_SHOW_ALL = 32820;
inline constexpr UINT ID_VIEW_HIDDEN_DIM = 32821;
inline constexpr UINT ID_VIEW_HIDDEN_HIDE = 32822;
inline constexpr UINT ID_EDIT_COPY_PICTURE = 32810;
inline constexpr UINT ID_VIEW_FIT_PICTURE = 32813;
inline constexpr UINT ID_EDIT_COPY_CAMERA = 32811;
inline constexpr UINT ID_EDIT_PASTE_CAMERA = 32812;

// View > Scene Panel: the command, which is the pane's id too, and its texts:
// the title, a heading and a note for each group (picture, mouse,
// superquadrics 1 to 3), and a label and a prompt for each of the 28 fields
// (SceneField's order).
inline constexpr UINT ID_VIEW_SCENE_PANEL = 32850;
inline constexpr UINT IDS_SCENE_PANEL_TITLE = 33000;
inline constexpr UINT IDS_SCENE_GROUP_FIRST = 33010;
inline constexpr UINT IDS_SCENE_NOTE_FIRST = 33020;
inline constexpr UINT IDS_SCENE_LABEL_FIRST = 33100;
inline constexpr UINT IDS_SCENE_PROMPT_FIRST = 33200;
