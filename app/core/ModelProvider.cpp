#include "ModelProvider.h"

#include "AppDumpModel.h"
#include "BehaviorModel.h"
#include "FeedbackTokenModel.h"
#include "FreePhysicalMemoryModel.h"
#include "GameStateModel.h"
#include "GameRegularModel.h"
#include "HighSchoolVerifyModel.h"
#include "JobModel.h"
#include "K204Model.h"
#include "MiscModel.h"
#include "NotificationsModel.h"
#include "UINotificationModel.h"
#include "WindowMessageModel.h"
#include "WsBizModel.h"
#include "GlobalSignalModel.h"
#include "MyGamesModel.h"
#include "NetWorkCheckModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SettingsModel.h"
#include "SqlModel.h"
#include "T559Model.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"

#include <atomic>

namespace {

constexpr int kUpgradeModelId = 7;

std::atomic<ModelProvider *> currentProvider{nullptr};

} // namespace

ModelProvider::ModelProvider(Factory factory)
    : m_factory(std::move(factory))
{
    currentProvider.store(this);
}

ModelProvider::~ModelProvider()
{
    ModelProvider *self = this;
    currentProvider.compare_exchange_strong(self, nullptr);
}

ModelProvider *ModelProvider::current()
{
    return currentProvider.load();
}

std::shared_ptr<Model> ModelProvider::getModel(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_closed)
        return nullptr;
    if (m_models.find(id) == m_models.end())
        createModel(id);
    const auto it = m_models.find(id);
    return it == m_models.end() ? nullptr : it->second;
}

void ModelProvider::createModel(int id)
{
    std::shared_ptr<Model> model = m_factory(id);
    if (!model)
        return;
    // In the map before init, so that init may fetch its own id.
    m_models[id] = model;
    model->init();
}

void ModelProvider::clear()
{
    std::unordered_map<int, std::shared_ptr<Model>> models;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_closed = true;
        models.swap(m_models);
    }
    // The uninits run without the lock: one may wait for a job on another thread that still asks
    // the registry (and gets an empty pointer). The upgrade model waits for its background jobs;
    // it goes first and finds nothing left to do when the walk reaches it again.
    if (const auto upgrade = models.find(kUpgradeModelId); upgrade != models.end())
        upgrade->second->uninit();
    for (const auto &entry : models)
        entry.second->uninit();
    // Models that nobody else holds are destroyed here; their destructors may still ask the
    // registry, which answers with empty pointers.
    models.clear();
}

std::shared_ptr<Model> ModelProvider::createModelOfId(int id)
{
    switch (id) {
    // Each model class adds its case here: case Xxx::kModelId: return std::make_shared<Xxx>();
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
    case UpgradeModel::kModelId:
        return std::make_shared<UpgradeModel>();
    case NotificationsModel::kModelId:
        return std::make_shared<NotificationsModel>();
    default:
        return nullptr;
    }
}
