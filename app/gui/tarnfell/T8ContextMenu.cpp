/*
 * Builds a round icon button that holds no menu of its own: a click emits sigContextMenu on the
 * shared MyGamesModel with the game id and a screen position, and the model's sigContextMenuAck
 * comes back only as a repaint.
 */
#include "T8ContextMenu.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>

#include <spdlog/spdlog.h>

T8ContextMenu::T8ContextMenu(int gameId, QWidget *parent)
    : KivBasePushButton(parent, {})
    , m_gameId(gameId)
{
    // Makes Qt repaint the button when the mouse enters or leaves, which the ::hover rule below
    // depends on.
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("socialItemWidget"));
    // The selectors match the object name set above, so the two must change together. A radius of
    // 18 on a 36 pixel square gives the circle.
    setStyleSheet(QStringLiteral(
        "#socialItemWidget{min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; "
        "border-radius: 18px; image: url(:/tarnfell/icon/tarnfell/social_bg_normal.png);}"
        "#socialItemWidget::hover{image: url(:/tarnfell/icon/tarnfell/social_bg_hover.png);}"
        "#socialItemWidget::pressed{image: url(:/tarnfell/icon/tarnfell/social_bg_hover.png);}"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *icon = new QLabel(this);
    icon->setFixedSize(20, 20);
    icon->setScaledContents(true);
    icon->setStyleSheet(QStringLiteral("background-color: transparent"));
    icon->setPixmap(QPixmap(QStringLiteral(":/tarnfell/icon/tarnfell/ic_settings.png")));
    m_layout->addWidget(icon, 0, Qt::AlignCenter);

    // Held only while the constructor runs; the click handler looks the model up anew.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(this, &QPushButton::clicked, this, [this] {
        if (const auto library = ModelProvider::getModel<MyGamesModel>())
            emit library->sigContextMenu(m_gameId, mapToGlobal(rect().bottomRight()));
    });
    connect(games.get(), &MyGamesModel::sigContextMenuAck, this, [this](int) { update(); });
}

T8ContextMenu::~T8ContextMenu()
{
    SPDLOG_DEBUG("~T8ContextMenu");
}

void T8ContextMenu::leaveEvent(QEvent *event)
{
    KivBasePushButton::leaveEvent(event);
    style()->polish(this);
}
