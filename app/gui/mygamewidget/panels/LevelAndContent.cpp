/*
 * Lays out three rating badges for one game and reloads them when its view model calls refresh().
 * The addresses come from the games model each time, while the badge widgets stay the same and
 * only receive new addresses.
 */
#include "LevelAndContent.h"

#include "IconWidget.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RectIconButton.h"

#include <QHBoxLayout>
#include <QUrl>

LevelAndContent::LevelAndContent(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    setFixedHeight(56);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const GameClientConfig extend = games->getExtendData(m_gameId);
    m_content = new IconWidget(extend.GRAC_content_icon, this);
    layout->addWidget(m_content);
    m_level = new IconWidget(extend.GRAC_icon, this);
    layout->addWidget(m_level);
    const auto [icon, link] = games->getCadpaAgeLevel(m_gameId);
    m_ageLevel = new RectIconButton(icon, this);
    layout->addWidget(m_ageLevel);
    // Without a link the age button gets no click handler.
    if (!link.empty()) {
        const QUrl url(QString::fromStdString(link));
        connect(m_ageLevel, &RectIconButton::clicked, this,
                [url] { Util::openExternalLink(url); });
    }
    // Created last, because it subscribes to updates at once and refresh() uses all three badges.
    m_viewModel = std::make_shared<LevelandContentViewModel>(this);
}

void LevelAndContent::refresh()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const GameClientConfig extend = games->getExtendData(m_gameId);
    m_content->setUrl(extend.GRAC_content_icon);
    m_level->setUrl(extend.GRAC_icon);
    // Only the picture address of the pair is used here. RectIconButton::setUrl hides the button,
    // so it reappears when the new picture has arrived.
    m_ageLevel->setUrl(games->getCadpaAgeLevel(m_gameId).first);
}
