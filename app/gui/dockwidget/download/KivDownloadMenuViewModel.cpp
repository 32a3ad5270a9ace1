/*
 * Relays a hide request from the games model to the menu that owns this view model.
 */
#include "KivDownloadMenuViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

KivDownloadMenuViewModel::KivDownloadMenuViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivDownloadMenuViewModel::attach()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Empty until a shared_ptr owns this object, so attach cannot be called from the constructor.
    std::weak_ptr<KivDownloadMenuViewModel> weak = weak_from_this();
    connect(games.get(), &MyGamesModel::sigHideDownloadMenu, this, [weak] {
        if (const auto self = weak.lock())
            self->m_delegate->hideMenu();
    });
}
