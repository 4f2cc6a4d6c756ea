#pragma once

// The ids of the application's resources and commands. The framework's stock
// ids (File, Edit, indicators, bars) come with platform/AfxRes.h.

#include "platform/core/AfxTypes.h"
#include "platform/window/AfxRes.h"

// Dialog templates.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_PARAMETERS = 130;
inline constexpr UINT IDD_KEYS = 131;

// Menu, accelerators, toolbar, its bitmap, the icon and the document template's
// string share one id.
inline constexpr UINT IDR_MAINFRAME = 128;

// Controls of the Parameters dialog.
inline constexpr int IDC_EDIT_R = 1000;
inline constexpr int IDC_EDIT_D = 1001;
inline constexpr int IDC_EDIT_ZNEAR = 1002;
inline constexpr int IDC_EDIT_ZFAR = 1003;

// Commands of the view.
inline constexpr UINT ID_VIEW_INITIALIZE = 32771;
inline constexpr UINT ID_VIEW_PARAMETERS = 32774;

// Commands of the application.
inline constexpr UINT ID_HELP_KEYS = 32775;
