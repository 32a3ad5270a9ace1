// The sign-in checks before a start: the cross-device question.
#include "GameUtil.h"

#include "FriendListModel.h"
#include "GameRunTables.h"
#include "KivMultiLoginWarningDialog.h"
#include "ModelProvider.h"
#include "T559Model.h"

#include <spdlog/spdlog.h>

void GameUtil::onCheckCrossDeviceLoginAck(int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto title = ModelProvider::getModel<T559Model>();
    if (!isCrossDeviceCheckGame(gameId)
        && ModelProvider::getModel<FriendListModel>()->needCrossDeviceLoginCheck(gameId)) {
        const std::weak_ptr<GameUtil> self = weakSelf();
        // The dialog deletes itself when it closes.
        auto *warning = new KivMultiLoginWarningDialog(1);
        const bool accepted = warning->exec() == QDialog::Accepted;
        if (self.expired())
            return;
        if (!accepted) {
            SPDLOG_ERROR("onCheckCrossDeviceLoginAck: we do not accept cross device login.");
            return;
        }
    }
    emit title->sigCheckCrossDeviceLoingAck(gameId);
}
