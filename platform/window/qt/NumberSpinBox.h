#pragma once

#include <QDoubleSpinBox>

// A spin box for any number the program reads (NumberReader): a real in any
// decimal form ("0.3", "1e-5", "+2."), or with integer an int, shown in the
// shortest form that reads back to the same value. The range is that of a
// double (or of an int), so that whoever takes the value decides what it
// accepts; text that is no number yet is kept while it is typed and put back
// to the value when editing ends.
class NumberSpinBox : public QDoubleSpinBox {
public:
    NumberSpinBox(bool integer, QWidget* parent);

    bool IsInteger() const { return m_integer; }

    // As wide as a number of a dozen characters: the range's own texts (a
    // double's largest) would make every box as wide as the screen's panel.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A step in the decimals of the value and of the step: twenty steps of
    // 0.05 from 1 are 2, not the 2.0000000000000013 that adding them gives.
    void stepBy(int steps) override;

protected:
    // Undo and Redo keys go to the window's Edit > Undo and Redo: the text's
    // own undo would take them and, the text being set anew after each
    // change, undo nothing.
    bool event(QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

private:
    bool m_integer;
};
