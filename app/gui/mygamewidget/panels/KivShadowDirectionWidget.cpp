/*
 * Sets up an arrow button and its strip from an attribute map and passes the button's click on. No
 * layout places the button: the owner does so through moveButton and buttonSize.
 */
#include "KivShadowDirectionWidget.h"

#include "svgbutton/KivBasePushButton.h"

KivShadowDirectionWidget::KivShadowDirectionWidget(int direction, QWidget *parent,
                                                   const QString &buttonObjectName,
                                                   const QString &objectName,
                                                   const ViewParams &attributes)
    : QWidget(parent)
    , m_direction(direction)
    , m_button(new KivBasePushButton(this, {}))
{
    setAttribute(Qt::WA_StyledBackground);
    // The fallback covers a missing key only; a value that is not a number reads as 0.
    const auto number = [&](const char *key, int fallback) {
        const QString name = QString::fromLatin1(key);
        return attributes.contains(name) ? attributes.value(name).toInt() : fallback;
    };
    m_button->setFixedSize(number("arrow_btn_width", 48), number("arrow_btn_height", 48));
    m_button->setObjectName(buttonObjectName);
    const QString sheet = attributes.value(QStringLiteral("direction_btn_stylesheet"));
    if (!sheet.isEmpty())
        m_button->setStyleSheet(sheet);
    const int attribute = number("direction_btn_attribute", 0);
    // The fallback of 0 falls outside the range, so without the key no attribute is set.
    if (attribute >= 1 && attribute <= 131)
        m_button->setAttribute(Qt::WidgetAttribute(attribute));
    // The parent's height is read once, here; a parent resized later does not change the strip.
    setFixedSize(80, parent ? parent->height() : 253);
    setObjectName(objectName);
    connect(m_button, &KivBasePushButton::clicked, this, &KivShadowDirectionWidget::sigBtnClicked);
}

void KivShadowDirectionWidget::moveButton(int x, int y)
{
    m_button->move(x, y);
}

QSize KivShadowDirectionWidget::buttonSize() const
{
    return m_button->size();
}
