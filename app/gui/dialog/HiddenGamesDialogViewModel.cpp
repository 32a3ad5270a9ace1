/*
 * Turns model signals into calls on the dialog's delegate and builds the list items it shows. A
 * newly hidden game is sent as one item, while sign-in and a new brief list make the delegate
 * reload everything from the stored ids. The delegate is a plain pointer and must outlive this
 * object; the dialog meets that by owning it.
 */
#include "HiddenGamesDialogViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QuickModel.h"
#include "SqlModel.h"
#include "UserSessionModel.h"

#include <QStringList>

HiddenGamesDialogViewModel::HiddenGamesDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

HiddenGamesDialogViewModel::~HiddenGamesDialogViewModel() = default;

// Kept apart from the constructor so that the dialog can finish its own setup before signals
// arrive. A model that does not exist at this moment is skipped and not tried again.
void HiddenGamesDialogViewModel::setupConnection()
{
    if (const auto quick = ModelProvider::getModel<QuickModel>())
        connect(quick.get(), &QuickModel::sigPrependHiddenGame, this,
                &HiddenGamesDialogViewModel::onPrepend);
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        // sigUserDidLogin is overloaded; QOverload picks the form with two bools, whose values are
        // not used.
        connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
                [this] { m_delegate->reloadHiddenGames(); });
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                [this] { m_delegate->clearHiddenGames(); });
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigInstalledGameBriefList, this,
                [this] { m_delegate->reloadHiddenGames(); });
}

QList<int> HiddenGamesDialogViewModel::splitGameIds(const QString &ids)
{
    // "12,,30" gives 12 and 30. A part that is not a number becomes 0, as toInt reports no error
    // here.
    QList<int> result;
    for (const QString &part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result << part.toInt();
    return result;
}

// Without the games model the item still carries its id, with an empty name and icon.
QVariantMap HiddenGamesDialogViewModel::hiddenGameItem(int gameId)
{
    QVariantMap item;
    item.insert(QStringLiteral("key"), QString::number(gameId));
    const auto games = ModelProvider::getModel<MyGamesModel>();
    item.insert(QStringLiteral("tittle"),
                games ? QString::fromStdString(games->getGameDisplayName(gameId)) : QString());
    item.insert(QStringLiteral("icon"),
                games ? QString::fromStdString(games->getGameIcon(gameId)) : QString());
    return item;
}

QVariantList HiddenGamesDialogViewModel::hiddenGameItems()
{
    QVariantList items;
    // Without the database model the list is empty, which looks the same as having no hidden
    // games.
    const auto sql = ModelProvider::getModel<SqlModel>();
    if (!sql)
        return items;
    for (const int gameId : splitGameIds(sql->getHiddenGameIds()))
        items << hiddenGameItem(gameId);
    return items;
}

void HiddenGamesDialogViewModel::onPrepend(int gameId)
{
    m_delegate->prependHiddenGame(hiddenGameItem(gameId));
}
