/*
 * Forwards the games model's hide signal to the delegate; without that model the connection is
 * simply not made.
 */
#include "KivSearchResultMenuViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

KivSearchResultMenuViewModel::KivSearchResultMenuViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigHideDownloadMenu, this,
                [this] { m_delegate->hideMenu(); });
    }
}
