/*
 * Draws a round button with a gear-style setting icon and turns its click into a request on the
 * games model, which carries the game id and a screen position. The model's acknowledgement comes
 * back as a repaint. ContextMenuButtons is the factory through which pages get such buttons.
 */
#include "ContextMenu.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>

#include <spdlog/spdlog.h>

ContextMenu::ContextMenu(int gameId, QWidget *parent)
    : KivBasePushButton(parent, {})
    , m_gameId(gameId)
{
    setAttribute(Qt::WA_Hover);
    // The style sheet below selects by this name, so the two must change together.
    setObjectName(QStringLiteral("socialItemWidget"));
    setStyleSheet(QStringLiteral(
        "#socialItemWidget{width: 36px; height: 36px; border-radius: 18px;"
        " border-image: url(:/svg/svg/socials/default.svg);}"
        "#socialItemWidget:hover{border-image: url(:/svg/svg/socials/hover.svg);}"
        "#socialItemWidget:pressed{border-image: url(:/svg/svg/socials/press.svg);}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *icon = new QLabel;
    icon->setFixedSize(20, 20);
    icon->setScaledContents(true);
    icon->setStyleSheet(QStringLiteral("background-color: transparent"));
    icon->setPixmap(QPixmap(QStringLiteral(":/svg/svg/ic/ic_setting.svg")));
    // The label is made without a parent; adding it to the layout makes this button its owner.
    layout->addWidget(icon, 0, Qt::AlignCenter);

    // Without a games model the button still shows, but its clicks do nothing.
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(this, &QPushButton::clicked, games.get(), [this, games] {
            // The position is worked out at click time, so it follows a moved window. QRect's
            // bottomRight is the last pixel inside: (35, 35) for a 36 by 36 button.
            emit games->sigContextMenu(m_gameId, mapToGlobal(rect().bottomRight()));
        });
        connect(games.get(), &MyGamesModel::sigContextMenuAck, this, [this] { update(); });
    }
}

ContextMenu::~ContextMenu()
{
    SPDLOG_DEBUG("~ContextMenu");
}

void ContextMenu::enterEvent(QEvent *event)
{
    KivBasePushButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
}

void ContextMenu::leaveEvent(QEvent *event)
{
    KivBasePushButton::leaveEvent(event);
    // Polishing again makes the style sheet's rules apply afresh once the pointer has left.
    style()->unpolish(this);
    style()->polish(this);
}

// The button belongs to parent; with a null parent the caller has to delete it.
QAbstractButton *ContextMenuButtons::make(int gameId, QWidget *parent)
{
    return new ContextMenu(gameId, parent);
}
