// Drives one caption button of a frameless window from the window's non-client mouse messages:
// hover, press and release, and the click when a press that began on the button ends on it.
// An unbound helper answers nothing (every operation returns false and changes nothing).
#pragma once

#include <QPointer>

class QAbstractButton;
class QPoint;

class ButtonHelper
{
public:
    ButtonHelper() = default;

    void bind(QAbstractButton *button);
    bool isBound() const;

    // Clears the button's hover look when `globalPos` (logical pixels) is no longer on it.
    void dropStaleHover(const QPoint &globalPos);
    // Shows the button pressed; true when bound.
    bool takePress();
    // Ends a press; clicks the button when the release is on it. True when bound and pressed.
    bool takeRelease(bool onButton);
    // Forgets a press without clicking.
    void forgetPress();
    bool isPressed() const { return m_pressed; }

private:
    QPointer<QAbstractButton> m_button;
    bool m_pressed = false;
};
