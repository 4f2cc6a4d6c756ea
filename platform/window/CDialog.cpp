/*
 * Builds a Qt dialog window from a resource template and runs it modally or modeless. DoModal and
 * Create both look up the template, call Build, then OnInitDialog, and show the window unless the
 * dialog was ended by then. Buttons and keys reach OnOK or OnCancel through ModalWindow, and
 * EndDialog records the result and closes. m_controls lists the controls in template order;
 * GetDlgItem, the label links and the first focus depend on it.
 */
#include "platform/window/CDialog.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DialogBaseUnits.h"
#include "platform/window/qt/QtString.h"
#include "platform/window/resources/DialogTemplate.h"
#include "platform/window/resources/ResourceSet.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

// The window of one DoModal run. OK, Cancel, Escape, Enter and the close box all
// end up in accept() or reject(), which hand over to the dialog's handlers.
class CDialog::ModalWindow : public QDialog {
public:
    ModalWindow(CDialog& owner, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), m_owner(owner) {}

    // The base accept() is not called, so a click on OK does not close the window by itself.
    // Closing is left to EndDialog, which lets OnOK keep the dialog open after a failed exchange.
    void accept() override { m_owner.OnOK(); }
    void reject() override { m_owner.OnCancel(); }

private:
    CDialog& m_owner;
};

namespace {

using Item = DialogTemplate::Item;
using Kind = DialogTemplate::Item::Kind;

// The two shell font names keep the application's family. Any other name is tried first, with the
// application's family behind it in case the system lacks the font. A point size of 0 keeps the
// application's size.
QFont DialogFont(const DialogTemplate& dialogTemplate) {
    const CString& name = dialogTemplate.fontName;
    QFont font = QApplication::font();
    if (!name.IsEmpty() && name != CString(L"MS Shell Dlg") && name != CString(L"MS Shell Dlg 2")) {
        font.setFamilies({ToQString(name), font.family()});
    }
    if (dialogTemplate.pointSize > 0) {
        font.setPointSize(dialogTemplate.pointSize);
    }
    return font;
}

// True when an ampersand marks a letter. A doubled one is a literal and is skipped as a pair:
// "A&&B" has no mnemonic, while in "&&&B" the third ampersand marks the B. An ampersand at the
// very end marks nothing.
bool HasMnemonic(const CString& text) {
    const std::wstring& s = text.Str();
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == L'&') {
            if (s[i + 1] != L'&') {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// Without a control to lead to, a label's "&" marks nothing: "&&" shows one
// ampersand and a single one vanishes.
QString WithoutMnemonic(const CString& text) {
    QString out;
    const std::wstring& s = text.Str();
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The character after an ampersand is copied without being examined, which keeps one of a
        // pair. A last ampersand has no successor and stays: "A&&B &C&" becomes "A&B C&".
        if (s[i] == L'&' && i + 1 < s.size()) {
            ++i;
        }
        out += QString::fromStdWString(std::wstring(1, s[i]));
    }
    return out;
}

QPixmap ApplicationIcon(int size) {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        return icon.pixmap(size, size);
    }
    // Without an application icon a transparent picture of the same size holds the place.
    QPixmap blank(size, size);
    blank.fill(Qt::transparent);
    return blank;
}

// Makes the bare widget for one template item; parent owns it. Position, signals and stacking
// follow in Build and FinishControl. A new kind needs its own case here, because Build uses the
// result without a test for null.
QWidget* MakeControl(const Item& item, QWidget* parent) {
    switch (item.kind) {
    case Kind::PushButton:
    case Kind::DefPushButton: {
        auto* button = new QPushButton(ToQString(item.text), parent);
        button->setAutoDefault(true);
        button->setDefault(item.kind == Kind::DefPushButton);
        return button;
    }
    case Kind::GroupBox: {
        auto* group = new QGroupBox(ToQString(item.text), parent);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    // The text is left out here: LinkLabels sets it once it knows whether the label has a control
    // to lead to.
    case Kind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    }
    case Kind::Edit: {
        auto* edit = new QLineEdit(ToQString(item.text), parent);
        edit->setFrame((item.style & Item::Border) != 0);
        // Shows the start of a text that is longer than the field.
        edit->setCursorPosition(0);
        return edit;
    }
    case Kind::Icon: {
        auto* icon = new QLabel(parent);
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return icon;
    }
    }
    return nullptr;
}

// What a control does once placed in the dialog window, by its kind.
void FinishControl(const Item& item, QWidget* control, QDialog* window) {
    switch (item.kind) {
    case Kind::Icon: {
        // An icon control takes the size of its icon.
        const int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
        static_cast<QLabel*>(control)->setPixmap(ApplicationIcon(size));
        control->resize(size, size);
        break;
    }
    case Kind::GroupBox:
        // A frame drawn behind the controls it groups, whatever the order.
        control->lower();
        break;
    case Kind::PushButton:
    case Kind::DefPushButton: {
        auto* button = static_cast<QPushButton*>(control);
        // Only these two ids are wired here; a derived class must connect its other buttons
        // itself. The connected slots are virtual, so the clicks arrive in ModalWindow's
        // overrides.
        if (item.id == IDOK) {
            QObject::connect(button, &QPushButton::clicked, window, &QDialog::accept);
        } else if (item.id == IDCANCEL) {
            QObject::connect(button, &QPushButton::clicked, window, &QDialog::reject);
        }
        break;
    }
    default:
        break;
    }
}

bool CanTakeFocus(const Item& item) {
    return item.kind == Kind::PushButton || item.kind == Kind::DefPushButton ||
           item.kind == Kind::Edit;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

int CDialog::DoModal() {
    // A window left by Create counts too, even when hidden, so a dialog object made modeless
    // cannot be run modally while that window exists.
    if (m_window) {
        return -1;
    }
    const ResourceSet* resources = AfxGetResources();
    const DialogTemplate* dialogTemplate =
        resources != nullptr ? resources->FindDialog(m_nIDTemplate) : nullptr;
    if (dialogTemplate == nullptr) {
        return -1;
    }

    Build(*dialogTemplate);
    // Reset before OnInitDialog, which may already call EndDialog. The result starts as -1 and
    // keeps that value if the event loop ends without EndDialog.
    m_ended = false;
    m_result = -1;
    const BOOL focusFirst = OnInitDialog();
    // A dialog ended during OnInitDialog must not enter exec(), which would show it again and wait
    // for a second end.
    if (!m_ended) {
        if (focusFirst) {
            FocusFirstTabStop();
        }
        m_result = m_window->exec();
    }
    const int result = m_result;
    // The list holds plain pointers to children of the window, so it is emptied before the window
    // goes. From then on GetDlgItem returns null.
    m_controls.clear();
    DestroyWidget();
    return result;
}

BOOL CDialog::Create() {
    // The window outlives EndDialog, which merely hides it. Showing it again runs neither Build
    // nor OnInitDialog, so the controls still hold what they held when it was hidden; call
    // UpdateData(FALSE) to refresh them.
    if (m_window) {
        if (m_window->isModal()) {
            return FALSE;
        }
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return TRUE;
    }
    const ResourceSet* resources = AfxGetResources();
    const DialogTemplate* dialogTemplate =
        resources != nullptr ? resources->FindDialog(m_nIDTemplate) : nullptr;
    if (dialogTemplate == nullptr) {
        return FALSE;
    }
    Build(*dialogTemplate);
    // Build makes the window modal, so this must come before show(). The flag also tells a later
    // Create that this window is not one run by DoModal.
    m_window->setModal(false);
    m_ended = false;
    m_result = -1;
    const BOOL focusFirst = OnInitDialog();
    if (m_ended) {
        m_controls.clear();
        DestroyWidget();
        return FALSE;
    }
    if (focusFirst) {
        FocusFirstTabStop();
    }
    m_window->show();
    m_window->activateWindow();
    return TRUE;
}

void CDialog::Build(const DialogTemplate& dialogTemplate) {
    QWidget* parent = m_pParentWnd != nullptr ? m_pParentWnd->GetWidget() : nullptr;
    // The owner is the top-level window around the parent's widget, since the parent may itself be
    // a child. It can still be null when no window of the application is active.
    parent = parent != nullptr ? parent->window() : QApplication::activeWindow();

    // CustomizeWindowHint drops Qt's default title bar buttons, so the close box appears only with
    // the template's SysMenu style.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((dialogTemplate.style & DialogTemplate::SysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    m_window = new ModalWindow(*this, parent, flags);
    AttachWidget(m_window, m_window);
    m_window->setWindowTitle(ToQString(dialogTemplate.caption));
    m_window->setModal(true);

    const QFont font = DialogFont(dialogTemplate);
    m_window->setFont(font);
    // Sizes and positions are measured on the same font the window uses; a different font for
    // either would make texts and controls disagree.
    const DialogBaseUnits units = DialogBaseUnits::FromFont(font);
    m_window->setFixedSize(units.ToPixelsX(dialogTemplate.cx), units.ToPixelsY(dialogTemplate.cy));

    const std::vector<Item>& items = dialogTemplate.items;
    QWidget* previousTabStop = nullptr;
    for (const Item& item : items) {
        QWidget* control = MakeControl(item, m_window.data());
        const CRect rect = units.ToPixels(item.x, item.y, item.cx, item.cy);
        control->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        // Each item adds exactly one entry, in template order, so m_controls[i] belongs to
        // items[i]. LinkLabels indexes both lists in step.
        m_controls.push_back({item.id, control});

        // Runs after setGeometry, because an icon's own size must replace the one from the
        // template.
        FinishControl(item, control, m_window.data());

        if (CanTakeFocus(item)) {
            // A control that is no tab stop can still be focused with the mouse.
            control->setFocusPolicy(item.IsTabStop() ? Qt::StrongFocus : Qt::ClickFocus);
            if (item.IsTabStop()) {
                // Chains neighbouring tab stops in template order. If items 1, 3 and 4 are tab
                // stops, the pairs set are 1 to 3 and 3 to 4.
                if (previousTabStop != nullptr) {
                    QWidget::setTabOrder(previousTabStop, control);
                }
                previousTabStop = control;
            }
        }
    }

    // Needs the complete list, since the control a label leads to comes after the label.
    LinkLabels(dialogTemplate);
}

// A label's mnemonic leads to the next control that can take the focus.
void CDialog::LinkLabels(const DialogTemplate& dialogTemplate) {
    const std::vector<Item>& items = dialogTemplate.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != Kind::Label) {
            continue;
        }
        auto* label = static_cast<QLabel*>(m_controls[i].widget);
        QWidget* buddy = nullptr;
        if (HasMnemonic(items[i].text)) {
            // The search passes over items that cannot take the focus: for a label "&Width"
            // followed by a group box and an edit, the edit is chosen.
            for (std::size_t k = i + 1; k < items.size() && buddy == nullptr; ++k) {
                if (CanTakeFocus(items[k])) {
                    buddy = m_controls[k].widget;
                }
            }
        }
        label->setText(buddy != nullptr ? ToQString(items[i].text)
                                        : WithoutMnemonic(items[i].text));
        label->setBuddy(buddy);
    }
}

void CDialog::FocusFirstTabStop() {
    for (const Control& control : m_controls) {
        // Disabled controls are passed over, so OnInitDialog can steer the first focus by
        // disabling some. If no control qualifies, the focus is left as it is.
        if ((control.widget->focusPolicy() & Qt::TabFocus) != 0 && control.widget->isEnabled()) {
            control.widget->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) {
                edit->selectAll();
            }
            return;
        }
    }
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        // Leaves the mark that DoModal and Create test before showing the window. An override that
        // wants the controls filled has to call this base version.
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

// After a failed exchange the dialog stays open, with the focus where CDataExchange::Fail put it.
void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Both kinds of failure end here as FALSE, and the caught exception is deleted. A CUserException
// is dropped silently, because the user has already seen the reason. Nothing here restores fields
// that were exchanged before the failure.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        // A fault of the dialog itself (a control its exchange names is
        // missing); it must not run on into the window system's event handling.
        AfxMessageBoxWithDetail(L"The dialog's values could not be exchanged.", MB_ICONERROR,
                                e->GetReason());
        e->Delete();
    }
    return FALSE;
}

void CDialog::EndDialog(int nResult) {
    // Both members are set before done(), which makes exec() return to DoModal, where the result
    // is read. During OnInitDialog there is no loop to end yet, and m_ended alone prevents the
    // start.
    m_ended = true;
    m_result = nResult;
    if (m_window) {
        m_window->done(nResult);
    }
}

// If several controls share an id, the first in template order is returned.
QWidget* CDialog::GetDlgItem(int nID) const {
    for (const Control& control : m_controls) {
        if (control.id == nID) {
            return control.widget;
        }
    }
    return nullptr;
}

QDialog* CDialog::GetDialogWidget() const {
    return m_window.data();
}
