#include "SlideRouter.h"

#include "svgbutton/KivBasePushButton.h"

#include <QHBoxLayout>

SlideRouter::SlideRouter(int direction, QWidget *parent)
    : QWidget(parent)
    , m_direction(direction)
    , m_button(new KivBasePushButton(this, {}))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("SliderRouter"));
    setCursor(Qt::ArrowCursor);
    const bool left = m_direction == 0;
    setStyleSheet(QStringLiteral("#SliderRouter{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                                 "stop:0 %1,stop:1 %2)}")
                      .arg(left ? "#4d000000" : "#00000000", left ? "#00000000" : "#4d000000"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(left ? QStringLiteral("leftArrowButton")
                                 : QStringLiteral("rightArrowButton"));
    layout->addWidget(m_button, 0, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    connect(m_button, &KivBasePushButton::clicked, this, [this] { emit clicked(m_direction); });
}
