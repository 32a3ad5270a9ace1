#include "AppModels.h"

#include "AppDumpModel.h"
#include "BehaviorModel.h"
#include "FeedbackTokenModel.h"
#include "FreePhysicalMemoryModel.h"
#include "FriendListModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "HighSchoolVerifyModel.h"
#include "IpcModel.h"
#include "JobModel.h"
#include "K204Model.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "NetWorkCheckModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SettingsModel.h"
#include "SqlModel.h"
#include "T559Model.h"
#include "UINotificationModel.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"
#include "WindowMessageModel.h"
#include "WsBizModel.h"

std::shared_ptr<Model> createAppModel(int id)
{
    switch (id) {
    // One case per model class: case Xxx::kModelId: return std::make_shared<Xxx>();
    case RepositoryModel::kModelId:
        return std::make_shared<RepositoryModel>();
    case UserSessionModel::kModelId:
        return std::make_shared<UserSessionModel>();
    case MyGamesModel::kModelId:
        return std::make_shared<MyGamesModel>();
    case SqlModel::kModelId:
        return std::make_shared<SqlModel>();
    case QuickModel::kModelId:
        return std::make_shared<QuickModel>();
    case MiscModel::kModelId:
        return std::make_shared<MiscModel>();
    case PrefetchModel::kModelId:
        return std::make_shared<PrefetchModel>();
    case VideoCardModel::kModelId:
        return std::make_shared<VideoCardModel>();
    case T559Model::kModelId:
        return std::make_shared<T559Model>();
    case FriendListModel::kModelId:
        return std::make_shared<FriendListModel>();
    case IpcModel::kModelId:
        return std::make_shared<IpcModel>();
    case NetWorkCheckModel::kModelId:
        return std::make_shared<NetWorkCheckModel>();
    case GlobalSignalModel::kModelId:
        return std::make_shared<GlobalSignalModel>();
    case SettingsModel::kModelId:
        return std::make_shared<SettingsModel>();
    case AppDumpModel::kModelId:
        return std::make_shared<AppDumpModel>();
    case GameRegularModel::kModelId:
        return std::make_shared<GameRegularModel>();
    case FeedbackTokenModel::kModelId:
        return std::make_shared<FeedbackTokenModel>();
    case BehaviorModel::kModelId:
        return std::make_shared<BehaviorModel>();
    case WsBizModel::kModelId:
        return std::make_shared<WsBizModel>();
    case JobModel::kModelId:
        return std::make_shared<JobModel>();
    case K204Model::kModelId:
        return std::make_shared<K204Model>();
    case K204PTRModel::kModelId:
        return std::make_shared<K204PTRModel>();
    case K204OctModel::kModelId:
        return std::make_shared<K204OctModel>();
    case K204TwoModel::kModelId:
        return std::make_shared<K204TwoModel>();
    case UINotificationModel::kModelId:
        return std::make_shared<UINotificationModel>();
    case WindowMessageModel::kModelId:
        return std::make_shared<WindowMessageModel>();
    case HighSchoolVerifyModel::kModelId:
        return std::make_shared<HighSchoolVerifyModel>();
    case FreePhysicalMemoryModel::kModelId:
        return std::make_shared<FreePhysicalMemoryModel>();
    case GameStateModel::kModelId:
        return std::make_shared<GameStateModel>();
    case NotificationsModel::kModelId:
        return std::make_shared<NotificationsModel>();
    default:
        return nullptr;
    }
}
