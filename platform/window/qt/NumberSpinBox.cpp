/*
 * Replaces the text handling of QDoubleSpinBox: typed text goes through validate and
 * valueFromText, which share Read, and a value goes back to text through textFromValue. Steps
 * between reals are computed in binary and then rounded through decimal text, to as many places as
 * the value or the step needs. m_integer, set at construction, switches reading, printing and
 * stepping to whole numbers, though the value underneath stays a double.
 */
#include "platform/window/qt/NumberSpinBox.h"

#include "platform/core/NumberReader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The number that fills the whole of text, or none.
std::optional<double> Read(const QString& text, bool integer) {
    const std::wstring wide = text.trimmed().toStdWString();
    if (integer) {
        const std::optional<int> i = NumberReader::ReadWholeInt(std::wstring_view(wide));
        return i ? std::optional<double>(*i) : std::nullopt;
    }
    return NumberReader::ReadWholeReal(std::wstring_view(wide));
}

// The digits after the decimal point in the shortest decimal form of value.
int PlacesOf(double value) {
    // The buffer holds the fixed form of any double: the largest has 309 digits before the point,
    // the smallest 324 after it. 0.05 is written "0.05" and gives 2; 1 is written "1" and gives 0.
    char text[1100];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t point = digits.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
}

// value rounded to places decimals, through its decimal text.
double Rounded(double value, int places) {
    char text[1100];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
    double rounded = value;
    if (written.ec == std::errc()) {
        std::from_chars(text, written.ptr, rounded, std::chars_format::fixed);
    }
    return rounded;
}

} // namespace

// The decimals come before the range because QDoubleSpinBox rounds its limits and values to them;
// at its default of 2, a value of 0.001 would become 0. For reals they come to 308 + 15 = 323.
NumberSpinBox::NumberSpinBox(bool integer, QWidget* parent)
    : QDoubleSpinBox(parent), m_integer(integer) {
    // Every digit a double holds: the box rounds what it is given to these.
    setDecimals(integer ? 0
                        : std::numeric_limits<double>::max_exponent10 +
                              std::numeric_limits<double>::digits10);
    if (integer) {
        setRange(INT_MIN, INT_MAX);
        setSingleStep(1);
    } else {
        setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    }
    setKeyboardTracking(true);
    setAccelerated(true);
}

void NumberSpinBox::stepBy(int steps) {
    const double from = value();
    const double stepped = from + steps * singleStep();
    // An infinite sum has no decimal digits to round, so the base class takes that step.
    if (m_integer || !std::isfinite(stepped)) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    // From 0.1, two steps of 0.1 add up to 0.30000000000000004; both numbers have one place, so
    // 0.3 is set.
    const int places = std::max(PlacesOf(from), PlacesOf(singleStep()));
    setValue(std::clamp(Rounded(stepped, places), minimum(), maximum()));
    selectAll();
}

bool NumberSpinBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // An ignored override lets Qt run the matching shortcut. Returning here keeps the
            // event from the base class, whose line edit would accept it.
            event->ignore();
            return true;
        }
    }
    return QDoubleSpinBox::event(event);
}

QValidator::State NumberSpinBox::validate(QString& input, int& /*pos*/) const {
    // Never Invalid, since Qt would then refuse the keystroke and a number could not be typed
    // through its unfinished forms. The range is not checked here.
    return Read(input, m_integer) ? QValidator::Acceptable : QValidator::Intermediate;
}

double NumberSpinBox::valueFromText(const QString& text) const {
    const std::optional<double> value = Read(text, m_integer);
    return value ? *value : this->value();
}

QString NumberSpinBox::textFromValue(double value) const {
    // Without a format, to_chars picks the shorter of the fixed and the scientific form: 0.00001
    // becomes "1e-05".
    char text[64];
    const std::to_chars_result result =
        m_integer ? std::to_chars(text, text + sizeof text, static_cast<long long>(value))
                  : std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

QSize NumberSpinBox::sizeHint() const {
    QSize size = QDoubleSpinBox::sizeHint();
    // The arrows and frame take what the box adds beyond its longest text.
    const int text = fontMetrics().horizontalAdvance(textFromValue(maximum()));
    const int extra = std::max(0, size.width() - text);
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.0000012345")) + extra);
    return size;
}

QSize NumberSpinBox::minimumSizeHint() const {
    QSize size = QDoubleSpinBox::minimumSizeHint();
    size.setWidth(std::min(size.width(), sizeHint().width()));
    return size;
}
