/*
 * Watches the games model for one game and passes its main activity on after comparing it with the
 * last one handed over. The remembered activity and style start empty, and the values the widget
 * reads for itself are not recorded here.
 */
#include "KivMainActivityWidgetViewModel.h"

#include "GameIdParams.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QUrl>

#include <tuple>

namespace {

// Ties references rather than copies, so a result must be used while its activity is alive;
// comparing two ties compares the activities member by member.
auto fields(const MainActivity &a)
{
    return std::tie(a.title, a.image, a.image_v2, a.locale, a.release_time, a.url, a.video,
                    a.video_cover);
}

} // namespace

KivMainActivityWidgetViewModel::KivMainActivityWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivMainActivityWidgetViewModel::setUp(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUpdate, this,
            &KivMainActivityWidgetViewModel::onUpdate);
}

void KivMainActivityWidgetViewModel::openLink(const MainActivity &activity) const
{
    Util::openExternalLink(QUrl(QString::fromStdString(activity.url)));
}

void KivMainActivityWidgetViewModel::onUpdate(int gameId)
{
    // The largest int is accepted as an id that concerns every game.
    if (gameId != m_gameId && gameId != 2147483647)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string style = games->getMainActivityDisplayStyle(m_gameId);
    const MainActivity activity = games->getMainActivity(m_gameId);
    if (fields(activity) == fields(m_lastActivity) || (style.empty() && m_lastStyle.empty()))
        return;
    if (m_delegate)
        m_delegate->updateMainActivity(style, activity);
    m_lastStyle = style;
    m_lastActivity = activity;
}
