#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

#include <QPointer>

#include <map>
#include <vector>

class CFrameWnd;
class QAction;
class QObject;
class QWidget;
struct AcceleratorResource;

// The actions that send a frame's commands. Every one of them, whether a menu
// item, a toolbar button, an accelerator or a recent-file entry, comes from
// Make: triggered, it sends its command id to the frame's OnCmdMsg and then
// brings the frame's command state up to date.
//
// Each command of the menu and the toolbar has one shared action, so that the
// item and the button gray, check and trigger together. Its status tip is the
// command's prompt and its tooltip the text after the prompt's "\n".
class CommandActions {
public:
    explicit CommandActions(CFrameWnd& frame) : m_frame(frame) {}

    // A new action, owned by owner, that sends nID. Its data is nID.
    QAction* Make(UINT nID, QObject* owner) const;

    // The shared action of nID, or null when none was made (or its owner went).
    QAction* Find(UINT nID) const;
    // The shared action of nID, made for owner if there is none; null without
    // an owner.
    QAction* FindOrMake(UINT nID, QObject* owner);
    const std::map<UINT, QPointer<QAction>>& GetShared() const { return m_shared; }

    // Replaces the accelerator actions with one on window for each entry of
    // table whose key Qt has a name for; with a null table, none.
    void LoadAccelerators(const AcceleratorResource* table, QWidget* window);
    const std::vector<QAction*>& GetAccelerators() const { return m_accelerators; }

    // Part index of the string nID: 0 is the command's prompt, 1 its tooltip.
    static CString GetCommandText(UINT nID, int index);

private:
    CFrameWnd& m_frame;
    std::map<UINT, QPointer<QAction>> m_shared;
    std::vector<QAction*> m_accelerators;
};
