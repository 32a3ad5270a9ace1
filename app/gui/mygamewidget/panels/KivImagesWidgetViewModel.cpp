/*
 * Follows the shared games model for one game and passes its picture lists to a delegate. A signal
 * that concerns this game makes the view model read the matching list from the model again, since
 * the signal carries only an id. The banner and news slots meet in `hand`, so the stored list that
 * `openLinkOf` searches is the last one handed on, from either source.
 */
#include "KivImagesWidgetViewModel.h"

#include "GameIdParams.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QUrl>

namespace {

// The largest int; `isMine` accepts it for whatever game is set.
constexpr int kEveryGame = 2147483647;

} // namespace

KivImagesWidgetViewModel::KivImagesWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivImagesWidgetViewModel::setUp(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigUpdate, this, &KivImagesWidgetViewModel::onUpdate);
    connect(games.get(), &MyGamesModel::sigUpdateAppActivityNews, this,
            &KivImagesWidgetViewModel::onUpdateAppActivityNews);
}

void KivImagesWidgetViewModel::onUpdate(int gameId)
{
    if (isMine(gameId))
        hand(ModelProvider::getModel<MyGamesModel>()->getBanners(m_gameId));
}

void KivImagesWidgetViewModel::onUpdateAppActivityNews(int gameId)
{
    if (isMine(gameId))
        hand(ModelProvider::getModel<MyGamesModel>()->getAppActivityNews(m_gameId));
}

void KivImagesWidgetViewModel::openLinkOf(const std::string &image) const
{
    for (const TitledLink &entry : m_last) {
        if (entry.image == image) {
            Util::openExternalLink(QUrl(QString::fromStdString(entry.url)));
            return;
        }
    }
}

bool KivImagesWidgetViewModel::isMine(int gameId) const
{
    return gameId == m_gameId || gameId == kEveryGame;
}

void KivImagesWidgetViewModel::hand(std::vector<TitledLink> list)
{
    // Copied before the move below empties `list`.
    m_last = list;
    if (m_delegate)
        m_delegate->updateImages(std::move(list));
}
