// The title row of the game-page float panels.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

struct FloatTitleRow
{
    QLabel *title;
    QPushButton *close;
};

// Fills `layout` (spacing 8, margins 20, 12, 16, 12) with a 24 x 24 icon, the expanding title
// label "dialogTitleLabel" and a right-aligned close button "closeButton" that takes no focus and
// is never a default button. The caller decides what the close button does.
FloatTitleRow addFloatTitleRow(QHBoxLayout *layout, QWidget *parent, const QString &iconPath,
                               const QString &title);
