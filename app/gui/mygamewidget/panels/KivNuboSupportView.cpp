/*
 * Lays out an icon and a translated text side by side, both centred vertically in a fixed-height
 * row. Everything is set in the constructor, and nothing changes afterwards.
 */
#include "KivNuboSupportView.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

KivNuboSupportView::KivNuboSupportView(QWidget *parent)
    : QWidget(parent)
    , m_icon(new KivSvgWidget(this))
    , m_label(new QLabel(this))
{
    setFixedHeight(38);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_icon->setObjectName(QStringLiteral("m_nuboIconLabel"));
    // The `#` selector limits the rule to the widget with this object name, so name and selector
    // must be changed together; the label below follows the same pattern.
    m_icon->setStyleSheet(QStringLiteral("#m_nuboIconLabel{background: transparent}"));
    m_icon->load(QStringLiteral(":/svg/svg/mygame/nubo_icon.svg"));
    m_icon->setFixedSize(18, 18);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label->setFixedHeight(26);
    m_label->setObjectName(QStringLiteral("nuboSupportLabel"));
    m_label->setStyleSheet(QStringLiteral("#nuboSupportLabel {font-size: 13px; font-weight: 400; "
                                          "line-height: 26px; color: #F5F5F5; "
                                          "background: transparent;}"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setText(kivTr("nubo_support_tip"));
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    // A nearly opaque black shadow, 229 of 255, one pixel down, sets the light text off from what
    // lies behind. The label takes ownership of the effect.
    auto *shadow = new QGraphicsDropShadowEffect(m_label);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 229));
    m_label->setGraphicsEffect(shadow);
}
