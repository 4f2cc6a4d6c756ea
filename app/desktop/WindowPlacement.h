#pragma once

class CFrameWnd;
class CWinApp;

// Where the main window was and what it showed, kept in the settings
// (section "Window"): its position, its size when the user chose one (0 while
// the window fits its picture), whether it was maximised, and whether the
// toolbar and the status bar were shown. Restore goes before the window is
// first shown; a position that lies on no screen now is left to the window
// manager, and a size is kept within the screen the window is put on.
class WindowPlacement {
public:
    static constexpr const wchar_t* kSection = L"Window";

    static void Restore(CFrameWnd& frame, const CWinApp& app);
    static void Save(const CFrameWnd& frame, CWinApp& app);
};
