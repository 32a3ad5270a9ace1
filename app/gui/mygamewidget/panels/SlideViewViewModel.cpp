#include "SlideViewViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

SlideViewViewModel::SlideViewViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void SlideViewViewModel::setUp(int gameId)
{
    m_gameId = gameId;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    for (const TitledLink &banner : games->getBanners(m_gameId))
        m_delegate->addPage(banner);
    connect(games.get(), &MyGamesModel::sigUpdateAppActivityNews, this,
            &SlideViewViewModel::onUpdateAppActivityNews);
}

void SlideViewViewModel::onUpdateAppActivityNews(int gameId)
{
    if (gameId != m_gameId && gameId != 2147483647)
        return;
    const auto banners = ModelProvider::getModel<MyGamesModel>()->getAppActivityNews(m_gameId);
    if (banners.empty())
        return;
    m_delegate->clearPages();
    for (const TitledLink &banner : banners)
        m_delegate->addPage(banner);
    m_delegate->startAutoSlide();
}
