#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/window/CControlBar.h"
#include "platform/window/WindowStyles.h"

#include <functional>
#include <vector>

class CFrameWnd;
class NumberSpinBox;
class QFormLayout;
class QSlider;

// A pane docked at a side of its frame (a QDockWidget), hidden until shown,
// holding a form of number fields in rows, in the order they are added:
// headings, one-line notes and fields, each field a spin box for any number
// (NumberSpinBox) and optionally a slider on a logarithmic scale. Its id is
// its command: the frame's View menu item with the same id is checked while
// it shows.
//
// Each field's prompt string ("prompt\ntooltip", AfxLoadString) gives its
// tooltip, and its prompt shows in the frame's status bar while the field has
// the keyboard focus. A change of a field's value, typed, stepped or dragged,
// goes to the change handler at once with committed false, and again with
// committed true when the change is complete: the slider let go (or moved by
// a key), Enter pressed or the focus gone. Values set with SetValue are no
// change.
class CDockPane : public CControlBar {
    DECLARE_DYNAMIC(CDockPane)

public:
    using ChangeHandler = std::function<void(int field, double value, bool committed)>;

    CDockPane();
    ~CDockPane() override;

    // Creates the empty pane in pParentWnd at the side of dwStyle's CBRS_ALIGN_*
    // bits (the right without one), hidden. FALSE without a frame window.
    BOOL Create(CFrameWnd* pParentWnd, const CString& title, UINT nID,
                DWORD dwStyle = CBRS_ALIGN_RIGHT);

    void AddHeading(const CString& text);
    void AddNote(const CString& text);
    // A field labelled label; returns its number, counted from 0.
    int AddField(const CString& label, bool integer, UINT promptId, double step);
    // A slider for field from low to high (both above 0) on a logarithmic
    // scale; a value outside shows at the end it is beyond.
    void AddSlider(int field, double low, double high);

    void SetChangeHandler(ChangeHandler handler) { m_handler = std::move(handler); }
    void SetValue(int field, double value);
    double GetValue(int field) const;
    // A value that was refused shows in red until the field takes another.
    void SetRefused(int field, bool refused);
    bool IsRefused(int field) const;
    void EnableFields(BOOL enable);
    void SetFieldFocus(int field);

    NumberSpinBox* GetSpinBox(int field) const;
    QSlider* GetSlider(int field) const;

    // The slider position (0 .. kSliderSteps) of value, and back.
    static constexpr int kSliderSteps = 1000;
    static int SliderPosition(double value, double low, double high);
    static double SliderValue(int position, double low, double high);

private:
    struct Field;

    void Changed(int field, double value, bool committed);

    std::vector<Field> m_fields;
    QFormLayout* m_form = nullptr;
    ChangeHandler m_handler;
};
