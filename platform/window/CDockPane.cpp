/*
 * Builds a dockable pane holding a form of number fields, some with a slider, and reports the
 * user's edits to one handler. Create makes the form and must come before the Add calls; AddField
 * returns the index by which the other methods know the field. Box and slider signals meet in
 * Changed, which keeps the two in step and calls the handler, with committed telling a finished
 * edit from one in progress. Values set by the program go through SetValue, which blocks these
 * signals.
 */
#include "platform/window/CDockPane.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/qt/NumberSpinBox.h"
#include "platform/window/qt/QtString.h"
#include "platform/window/resources/ResourceSet.h"

#include <QDockWidget>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDockPane, CControlBar)

namespace {

// Shows a field's prompt in the frame's status bar while it has the focus.
class PromptOnFocus : public QObject {
public:
    // The filter is a child of the widget it serves and is deleted with it.
    PromptOnFocus(CFrameWnd* frame, CString prompt, QObject* parent)
        : QObject(parent), m_frame(frame), m_prompt(std::move(prompt)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && m_frame != nullptr) {
            m_frame->SetMessageText(m_prompt);
        }
        // The base returns false, so the watched widget still gets its event.
        return QObject::eventFilter(watched, event);
    }

private:
    CFrameWnd* m_frame;
    CString m_prompt;
};

} // namespace

// One number field. The widgets belong to their Qt parents, not to this struct, so it can be
// copied freely. slider stays null, and low and high unused, until AddSlider is called.
struct CDockPane::Field {
    NumberSpinBox* box = nullptr;
    QSlider* slider = nullptr;
    double low = 0;
    double high = 0;
    bool refused = false;
};

CDockPane::CDockPane() = default;
CDockPane::~CDockPane() = default;

BOOL CDockPane::Create(CFrameWnd* pParentWnd, const CString& title, UINT nID, DWORD dwStyle) {
    QMainWindow* window = pParentWnd != nullptr ? pParentWnd->GetMainWindow() : nullptr;
    if (window == nullptr) {
        return FALSE;
    }
    auto* dock = new QDockWidget(ToQString(title), window);
    // QMainWindow identifies docks by object name when it saves and restores its layout, so the
    // name is built from the pane's id.
    dock->setObjectName(QStringLiteral("pane%1").arg(nID));
    // Floatable is left out, so the pane can be moved between dock areas but not torn off as a
    // window.
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* scroll = new QScrollArea(dock);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_form = new QFormLayout(content);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    scroll->setWidget(content);
    dock->setWidget(scroll);
    // Any style without the left flag puts the pane on the right, top and bottom included.
    const Qt::DockWidgetArea area =
        (dwStyle & CBRS_ALIGN_LEFT) != 0 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    window->addDockWidget(area, dock);
    // Field indexes start at 0 again with the new form.
    m_fields.clear();
    // WS_VISIBLE is masked out, so AttachBar hides the pane whatever the caller's style says;
    // showing it is a separate step.
    AttachBar(pParentWnd, dock, nID, dwStyle & ~WS_VISIBLE);
    return TRUE;
}

void CDockPane::AddHeading(const CString& text) {
    auto* label = new QLabel(ToQString(text));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    m_form->addRow(label);
}

void CDockPane::AddNote(const CString& text) {
    auto* label = new QLabel(ToQString(text));
    label->setWordWrap(true);
    m_form->addRow(label);
}

int CDockPane::AddField(const CString& label, bool integer, UINT promptId, double step) {
    // The index is the field's place in m_fields, valid because the field is appended below and
    // this code never removes single ones.
    const int index = static_cast<int>(m_fields.size());
    Field field;
    field.box = new NumberSpinBox(integer, nullptr);
    field.box->setSingleStep(step);
    CString prompt;
    CString tip;
    const CString text = AfxLoadString(promptId);
    ResourceSet::ExtractSubString(prompt, text, 0);
    ResourceSet::ExtractSubString(tip, text, 1);
    // The resource text has two parts: the first is the status bar prompt, the second the tool
    // tip. Without a second part the prompt serves as both.
    field.box->setToolTip(ToQString(tip.IsEmpty() ? prompt : tip));
    field.box->setStatusTip(ToQString(prompt));
    auto* promptFilter = new PromptOnFocus(GetDockingFrame(), prompt, field.box);
    field.box->installEventFilter(promptFilter);
    // The box contains its own line edit; the filter watches both, so the prompt appears whichever
    // of them receives the focus event.
    if (QLineEdit* edit = field.box->findChild<QLineEdit*>()) {
        edit->installEventFilter(promptFilter);
    }
    // Typing and stepping apply at once; the change is complete when editing
    // ends (Enter, the focus gone).
    QObject::connect(field.box, &QDoubleSpinBox::valueChanged, field.box,
                     [this, index](double v) { Changed(index, v, false); });
    QObject::connect(field.box, &QAbstractSpinBox::editingFinished, field.box,
                     [this, index] { Changed(index, GetValue(index), true); });
    m_form->addRow(ToQString(label), field.box);
    // The connected handlers hold the index rather than a reference, because appending may move
    // the fields in memory.
    m_fields.push_back(field);
    return index;
}

// Adds a logarithmic slider below the form's last row for a field made by AddField. low must be
// above 0 and high above low, as both conversions take logarithms of their ratios.
void CDockPane::AddSlider(int index, double low, double high) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    field.low = low;
    field.high = high;
    field.slider = new QSlider(Qt::Horizontal);
    field.slider->setRange(0, kSliderSteps);
    field.slider->setToolTip(field.box->toolTip());
    field.slider->setStatusTip(field.box->statusTip());
    field.slider->installEventFilter(new PromptOnFocus(
        GetDockingFrame(), CString(field.box->statusTip().toStdWString()), field.slider));
    // Set before the signal is connected, so the starting position is not reported as a change.
    field.slider->setValue(SliderPosition(field.box->value(), low, high));
    QObject::connect(field.slider, &QSlider::valueChanged, field.slider, [this, index](int pos) {
        Field& f = m_fields[static_cast<std::size_t>(index)];
        const double value = SliderValue(pos, f.low, f.high);
        {
            // Without the blocker the box would report the same change a second time through its
            // own signal.
            const QSignalBlocker blocker(f.box);
            f.box->setValue(value);
        }
        // While the handle is held down the change is provisional; a move by key or wheel is
        // complete at once.
        Changed(index, value, !f.slider->isSliderDown());
    });
    // Ends a drag with one committed report, using the value the box now shows.
    QObject::connect(field.slider, &QSlider::sliderReleased, field.slider,
                     [this, index] { Changed(index, GetValue(index), true); });
    m_form->addRow(QString(), field.slider);
}

void CDockPane::Changed(int index, double value, bool committed) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    // A slider being dragged is left alone, since setting it to the position of the rounded value
    // could pull the handle away from the mouse.
    if (field.slider != nullptr && !field.slider->isSliderDown()) {
        const QSignalBlocker blocker(field.slider);
        field.slider->setValue(SliderPosition(value, field.low, field.high));
    }
    if (m_handler) {
        m_handler(index, value, committed);
    }
}

// Puts a value in the field without calling the handler, so the handler itself may call this
// without starting a loop.
void CDockPane::SetValue(int index, double value) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    {
        const QSignalBlocker blocker(field.box);
        field.box->setValue(value);
    }
    if (field.slider != nullptr) {
        const QSignalBlocker blocker(field.slider);
        field.slider->setValue(SliderPosition(value, field.low, field.high));
    }
}

double CDockPane::GetValue(int index) const {
    return m_fields[static_cast<std::size_t>(index)].box->value();
}

// Marks the field's value as not accepted by colouring its text red; the value itself stays.
// Clearing the mark takes the text colour from the application's palette.
void CDockPane::SetRefused(int index, bool refused) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    field.refused = refused;
    QPalette palette = field.box->palette();
    palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    field.box->setPalette(palette);
}

bool CDockPane::IsRefused(int index) const {
    return m_fields[static_cast<std::size_t>(index)].refused;
}

void CDockPane::EnableFields(BOOL enable) {
    for (const Field& field : m_fields) {
        field.box->setEnabled(enable != FALSE);
        if (field.slider != nullptr) {
            field.slider->setEnabled(enable != FALSE);
        }
    }
}

void CDockPane::SetFieldFocus(int index) {
    NumberSpinBox* box = m_fields[static_cast<std::size_t>(index)].box;
    box->setFocus(Qt::OtherFocusReason);
    // With the text selected, typing replaces the old value.
    box->selectAll();
}

NumberSpinBox* CDockPane::GetSpinBox(int index) const {
    return m_fields[static_cast<std::size_t>(index)].box;
}

// Null for a field without a slider.
QSlider* CDockPane::GetSlider(int index) const {
    return m_fields[static_cast<std::size_t>(index)].slider;
}

// Equal slider steps multiply the value by equal factors. With low 1 and high 100, the value 10
// gives log 10 / log 100 = 0.5, the middle of the slider.
int CDockPane::SliderPosition(double value, double low, double high) {
    // Written as a negation so that NaN also ends here. Values at or below low never reach the
    // logarithm, which has no result for 0 or less.
    if (!(value > low)) {
        return 0;
    }
    if (!(value < high)) {
        return kSliderSteps;
    }
    return static_cast<int>(
        std::lround(std::log(value / low) / std::log(high / low) * kSliderSteps));
}

// The reverse of SliderPosition: with low 1 and high 100, the middle position gives 1 * 100^0.5 =
// 10. Positions outside the range count as the nearest end.
double CDockPane::SliderValue(int position, double low, double high) {
    const double t = static_cast<double>(std::clamp(position, 0, kSliderSteps)) / kSliderSteps;
    // Rounded to three significant digits, so that a dragged value reads well.
    const double value = low * std::pow(high / low, t);
    // The scale moves three digits before the decimal point. For 12.3456 the exponent is 2 - 1,
    // the scale 10, and 123.456 rounds to 123, giving 12.3; for 1234.5 the scale is 0.1 and the
    // result 1230.
    const double scale = std::pow(10.0, 2 - std::floor(std::log10(value)));
    return std::round(value * scale) / scale;
}
