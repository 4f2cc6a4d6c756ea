#pragma once

#include "platform/core/AfxTypes.h"

// Styles of windows and control bars and the show commands, under their
// customary names and values. Of the window styles only WS_VISIBLE has an
// effect; the rest are accepted so that creation code can state a whole style.

// Window styles.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;

// Show commands of ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Toolbar control style: buttons without a raised edge until hovered.
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;

// Control-bar styles: the side a bar is created on, where it may dock, and
// what it shows.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
// Tooltips on the buttons.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
// Command prompts in the status bar while a button is hovered.
inline constexpr DWORD CBRS_FLYBY = 0x0020;
// The bar may float in a window of its own and change its shape there.
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
// A handle to drag the bar by.
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
