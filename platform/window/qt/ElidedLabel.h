#pragma once

#include <QLabel>

// A label of one line that shows as much of its text as its width allows,
// with "…" in the middle of what it leaves out, and asks for no width of its
// own: a long text never widens the window it stands in. text() stays the
// whole text, which the tool tip shows while it is cut (QLabel tells of no
// new text, so the tip is set as the label paints).
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn at the label's width now.
    QString GetShownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
