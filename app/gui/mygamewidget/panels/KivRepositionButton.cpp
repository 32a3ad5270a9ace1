/*
 * Lays a push button over a fixed 192 x 26 picture and passes that button's click on as its own
 * signal.
 */
#include "KivRepositionButton.h"

#include "LayoutUtil.h"

#include <QHBoxLayout>
#include <QPushButton>

KivRepositionButton::KivRepositionButton(QWidget *parent, ViewParams)
    : KivSvgWidget(parent)
    , m_button(new QPushButton(this))
{
    setFixedSize(192, 26);
    load(QStringLiteral(":/svg/svg/mygame/ic_repostion_game_bg.svg"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The button spans 96 to 152 px, and the expanding spacer after it takes the remaining 40.
    layout->addItem(Util::createFixedHSpacer(96, 25));
    m_button->setObjectName(QStringLiteral("statusButton"));
    // Enter in a dialog cannot trigger the button, and clicking it leaves the keyboard focus where
    // it was.
    m_button->setDefault(false);
    m_button->setAutoDefault(false);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFixedSize(56, 22);
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_button);
    layout->addItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
    connect(m_button, &QPushButton::clicked, this, &KivRepositionButton::clicked);
}
