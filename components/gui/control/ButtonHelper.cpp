#include "ButtonHelper.h"

#include <QAbstractButton>
#include <QPoint>

void ButtonHelper::bind(QAbstractButton *button)
{
    m_button = button;
    m_pressed = false;
}

bool ButtonHelper::isBound() const
{
    return !m_button.isNull();
}

void ButtonHelper::dropStaleHover(const QPoint &globalPos)
{
    if (!m_button || !m_button->testAttribute(Qt::WA_UnderMouse))
        return;
    if (m_button->rect().contains(m_button->mapFromGlobal(globalPos)))
        return;
    m_button->setAttribute(Qt::WA_UnderMouse, false);
    m_button->update();
}

bool ButtonHelper::takePress()
{
    if (!m_button)
        return false;
    m_pressed = true;
    m_button->setDown(true);
    return true;
}

bool ButtonHelper::takeRelease(bool onButton)
{
    if (!m_button || !m_pressed)
        return false;
    forgetPress();
    if (onButton)
        m_button->click();
    return true;
}

void ButtonHelper::forgetPress()
{
    m_pressed = false;
    if (m_button)
        m_button->setDown(false);
}
