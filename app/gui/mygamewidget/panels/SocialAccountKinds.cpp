#include "SocialAccountKinds.h"

#include "BehaviorModel.h"
#include "FeedbackTokenModel.h"
#include "HighSchoolVerifyModel.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"

#include <QUrl>

namespace socials {

bool isT8Game(int gameId)
{
    return gameId == 28 || gameId == 46 || gameId == 62 || gameId == 64;
}

bool isShownTextIconKind(int kind)
{
    return kind == 1 || kind == 4 || kind == 5;
}

void openWebLink(const std::string &address)
{
    Util::openExternalLink(QUrl(QString::fromStdString(address)));
}

void runTextIconAction(const TextIconAccount &account, int kind, int feedbackGameId,
                       bool verifies)
{
    switch (kind) {
    case 1:
        openWebLink(account.url);
        ModelProvider::getModel<BehaviorModel>()->customerServiceClick();
        break;
    case 4:
        emit ModelProvider::getModel<FeedbackTokenModel>()->sigShowFeedBackWindow(
            feedbackGameId, QString::fromStdString(account.url));
        ModelProvider::getModel<BehaviorModel>()->customerServiceClick();
        break;
    case 5:
        if (!verifies)
            break;
        if (ModelProvider::getModel<UserSessionModel>()->isLogin())
            ModelProvider::getModel<HighSchoolVerifyModel>()->studentVerify(0);
        else
            emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLogin();
        break;
    default:
        break;
    }
}

} // namespace socials
