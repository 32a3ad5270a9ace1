// The frame of the dimmed in-window floats that hold one card: the float becomes the dimmed
// layer over the page and carries the card in its middle.
#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

struct FloatCard
{
    const char *name;       // the card's object name
    const char *background; // its colour, e.g. "#1B1C1F"
    int width;
    int height; // 0: the height follows the card's content
};

// Names `floatWidget` "KivFloatWidget", dims it with black at alpha 0xB2 and adds the card,
// rounded by 4 px, centred in `floatLayout` (the float's own layout). Returns the card.
QWidget *buildDimmedFloat(QWidget *floatWidget, QBoxLayout *floatLayout, const FloatCard &card);

// The floats' close button: "closeButton", never default and without focus, so that Return
// and Escape never reach it.
QPushButton *newFloatCloseButton(QWidget *parent);
