// A margin strip of the main window: paints nothing (so it is see-through) and reports the
// pointer crossing into it, which makes the window recompute its shape.
#pragma once

#include <QWidget>

class ClipWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void sigEnter();

protected:
    void enterEvent(QEvent *event) override;
};
