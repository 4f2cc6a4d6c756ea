#pragma once

// The desktop application as `oskelt [FILE]` starts it, on Qt's offscreen
// platform, with the settings in a folder of the test program's own.

#include "app/desktop/CMainFrame.h"
#include "app/desktop/COskeltApp.h"
#include "app/desktop/Resource.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CSingleDocTemplate.h"
#include "scene/COskeltDoc.h"
#include "tests/support/ModalDialogDriver.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/support/ShellTestSupport.h"
#include "view/COskeltView.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline const std::string kExample = std::string(OSKELT_EXAMPLES_DIR) + "/three-spheres.txt";

// Where the application keeps its settings: its registry key and its name.
inline const QString kSettingsOrganisation =
    QStringLiteral("Local AppWizard-Generated Applications");
inline const QString kSettingsApplication = QStringLiteral("Oskelt");

inline QSettings AppSettings() {
    return QSettings(kSettingsOrganisation, kSettingsApplication);
}

// The absolute path, as the application keeps a document's: without . and ..
inline std::string Abs(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// A drag of the view through its handlers, as any mouse would give them.
inline void Drag(COskeltView& view, int dx, int dy) {
    view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
    view.OnMouseMove(MK_LBUTTON, CPoint(100 + dx, 100 + dy));
    view.OnLButtonUp(0, CPoint(100 + dx, 100 + dy));
}

class ShellTest : public testing::Test {
protected:
    ShellTest() { ClearSettings(kSettingsOrganisation, kSettingsApplication); }
    ~ShellTest() override { app.ExitInstance(); }

    // Start-up with these file names on the command line.
    BOOL Start(const std::vector<std::string>& files = {}) {
        std::vector<CString> params;
        for (const std::string& f : files) {
            params.push_back(CString::FromUtf8(f));
        }
        app.SetCommandLineParams(params);
        return app.InitInstance();
    }

    CMainFrame& Frame() { return *static_cast<CMainFrame*>(app.m_pMainWnd); }
    QMainWindow& Window() { return *Frame().GetMainWindow(); }
    COskeltDoc& Doc() { return *static_cast<COskeltDoc*>(app.GetDocTemplate()->GetDocument()); }
    COskeltView& View() { return *static_cast<COskeltView*>(Frame().GetActiveView()); }
    CString Title() { return Frame().GetWindowText(); }

    QMenu* Menu(const QString& title) {
        for (QAction* top : Window().menuBar()->actions()) {
            if (top->menu() != nullptr && top->text() == title) {
                return top->menu();
            }
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }

    // The item of command id in the menu bar, submenus included.
    QAction* Item(UINT id) {
        const auto find = [id](auto& self, const QMenu* menu) -> QAction* {
            for (QAction* item : menu->actions()) {
                if (item->menu() != nullptr) {
                    if (QAction* found = self(self, item->menu())) {
                        return found;
                    }
                } else if (!item->isSeparator() && item->isVisible() &&
                           item->data().toUInt() == id) {
                    return item;
                }
            }
            return nullptr;
        };
        for (QAction* top : Window().menuBar()->actions()) {
            if (QAction* item = find(find, top->menu())) {
                return item;
            }
        }
        ADD_FAILURE() << "no menu item " << id;
        return nullptr;
    }

    void Choose(UINT id) {
        QAction* item = Item(id);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
    }

    // Shows the window and waits until Qt has made it the active one.
    void Activate() {
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    COskeltApp app;
};
