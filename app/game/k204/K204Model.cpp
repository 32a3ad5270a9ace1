#include "K204Model.h"

#include "Directories.h"
#include "EditionEvents.h"
#include "EditionPipeline.h"
#include "File.h"
#include "Installed.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"
#include "ModelProvider.h"
#include "TitleFileResp.h"
#include "TitleUtils.h"
#include "state/StateId.h"
#include "utils/K204Editions.h"

#include <QFileInfo>
#include <QPointer>

#include <spdlog/spdlog.h>

namespace {

// The configuration's and the tools' events, as the edition's model says them.
class ModelEditionEvents : public EditionEvents
{
public:
    void gameProcessStopped(int edition, bool ended) override
    {
        const auto model = K204Model::modelForEdition(edition);
        if (!model)
            return;
        if (ended)
            model->setGameWinId(0);
        emit model->sigGameProcessStopped();
    }
    void patchNeeded(int edition) override
    {
        if (const auto model = K204Model::modelForEdition(edition))
            emit model->sigButtonState(3);
    }
    void repairStarted(int edition) override
    {
        if (const auto model = K204Model::modelForEdition(edition))
            emit model->sigStartRepair();
    }
    void repairFinished(int edition, int code, const QString &text) override
    {
        if (const auto model = K204Model::modelForEdition(edition))
            emit model->sigRepairResult(code, text);
    }
};

// Wherever the models are linked, they hear the configuration and the tools.
const bool kEventsInstalled = [] {
    Installed<EditionEvents>::set(std::make_shared<ModelEditionEvents>());
    return true;
}();

} // namespace

std::shared_ptr<K204Model> K204Model::createOfId(int modelId)
{
    switch (modelId) {
    case K204Model::kModelId:
        return std::make_shared<K204Model>();
    case K204PTRModel::kModelId:
        return std::make_shared<K204PTRModel>();
    case K204OctModel::kModelId:
        return std::make_shared<K204OctModel>();
    case K204TwoModel::kModelId:
        return std::make_shared<K204TwoModel>();
    default:
        return nullptr;
    }
}

std::shared_ptr<K204Model> K204Model::modelForEdition(int edition)
{
    switch (edition) {
    case 1:
        return ModelProvider::getModel<K204PTRModel>();
    case 2:
        return ModelProvider::getModel<K204OctModel>();
    case 3:
        return ModelProvider::getModel<K204TwoModel>();
    default:
        return ModelProvider::getModel<K204Model>();
    }
}

std::shared_ptr<K204Model> K204Model::modelForGameId(int gameId)
{
    return modelForEdition(K204Editions::editionOfGameId(gameId));
}

void K204Model::createDesktopShortcut()
{
    Installed<LauncherHost>::current()->createDesktopShortcutDefault(
        LauncherConfig::gameIdForEdition(edition()));
}

bool K204Model::clearWriteLocation()
{
    const QString folder = Util::File::writeLocation(Util::File::standardLocationOf(edition()));
    if (!QFileInfo(folder).isDir())
        return false;
    return Util::removeTree(folder);
}

void K204Model::init()
{
    SPDLOG_INFO("[k204] model init");
}

void K204Model::uninit()
{
    SPDLOG_INFO("[k204] model uninit");
}

void K204Model::killTitleClient()
{
    const QString client = LauncherConfig::instanceOf(edition())->gameClientPath();
    SPDLOG_INFO("[k204] will kill game {}", client.toStdString());
    killProcessesByImage(edition(), client);
}

void K204Model::initData()
{
    SPDLOG_INFO("[k204] initData");
    killTitleClient();
    patchOnly = false;
    Installed<EditionPipeline>::current()->enter(edition(), StateId::Init);
}

void K204Model::initPureData()
{
    patchOnly = false;
    killTitleClient();
    Installed<EditionPipeline>::current()->enter(edition(), StateId::Idle);
}

void K204Model::setGameWinId(quint64 id)
{
    SPDLOG_INFO("[k204] setGameWinId {}", id);
    m_gameWinId = id;
    Installed<EditionPipeline>::current()->setGameWindow(edition(), id);
}

void K204Model::setPatchFromGame(bool fromGame)
{
    QMutexLocker locker(&m_lock);
    m_patchFromGame = fromGame;
}

bool K204Model::isPatchFromGame() const
{
    if (edition() != 0)
        return false;
    QMutexLocker locker(&m_lock);
    return m_patchFromGame;
}

void K204Model::setSwitchVersionPending(bool pending)
{
    m_switchVersionPending = pending;
}

bool K204Model::isSwitchVersionPending() const
{
    return edition() == 0 && m_switchVersionPending;
}

void K204Model::requestGpuConfig()
{
    QPointer<K204Model> self(this);
    Installed<LauncherHost>::current()->fetchGpuConfig([self](const GPUConfigResp &reply) {
        if (!self)
            return;
        if (!respHasError(reply, kModelId)) {
            QStringList names;
            for (const std::string &name : reply.data.black_gpus)
                names << QString::fromStdString(name);
            QMutexLocker locker(&self->m_gpuLock);
            self->m_blackGpus = names;
        }
        emit self->sigGPUConfigAck(true);
    });
}

bool K204Model::isGpuBlacklisted() const
{
    const QString gpu = GetGPUName();
    if (gpu.isEmpty())
        return false;
    QMutexLocker locker(&m_gpuLock);
    return m_blackGpus.contains(gpu, Qt::CaseInsensitive);
}

bool K204Model::hasBlackGpus() const
{
    QMutexLocker locker(&m_gpuLock);
    return !m_blackGpus.isEmpty();
}
