// The button that points the client at a copy of the game already on the disk. Only its inner
// 56 x 22 button, 96 px from the left, reacts to a click.
#pragma once

#include "KivSvgWidget.h"

#include "ViewParams.h"

class QPushButton;

class KivRepositionButton : public KivSvgWidget
{
    Q_OBJECT
public:
    // The page's parameter map is not used.
    KivRepositionButton(QWidget *parent, ViewParams params);

    QPushButton *statusButton() const { return m_button; }

signals:
    void clicked();

private:
    QPushButton *m_button;
};
