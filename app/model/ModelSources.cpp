/*
 * Answers the questions of the layers below from the models and passes their orders up to them. A
 * ModelSources object puts one adapter of each kind into its Installed slot; the adapters keep no
 * state and look a model up when a call needs it. A query without its model falls back to the base
 * class's answer, a command is dropped, and startGame gives 0. Calls run on the caller's thread,
 * except three launcher ones that are handed to the model's own thread.
 */
#include "ModelSources.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "Installed.h"
#include "LauncherHost.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "TitleFileResp.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"

#include <QThread>

namespace {

std::shared_ptr<UserSessionModel> session()
{
    return ModelProvider::getModel<UserSessionModel>();
}

std::shared_ptr<VideoCardModel> videoCards()
{
    return ModelProvider::getModel<VideoCardModel>();
}

class ModelLauncherHost : public LauncherHost
{
public:
    void setStartupPath(int gameId, const QString &relativePath) override;
    void pkgRedownloadCheck(int gameId) override;
    bool limitDownloadSpeed() override;
    int limitDownloadSpeedValue() override;
    void createDesktopShortcutDefault(int gameId) override;
    void fetchGpuConfig(GpuConfigDone done) override;
    QString installPath(int gameId) override;
    void clearInstallPath(int gameId) override;
    void setDownloadTime(int gameId, qint64 secondsSinceEpoch) override;
    void installGameStart(int gameId) override;
    void exitExceptionOnDownload() override;
    qint64 startGame(int gameId) override;
    void startMonitorGameState(int gameId, int edition) override;
    void createInstallFileForServer(int gameId) override;
};

} // namespace

// The qualified call runs the base class's own answer; without the qualifier the override would
// call itself without end. The other fallbacks below follow the same pattern.
std::string ModelEnvironmentSources::debugWebViewDomain()
{
    const auto model = repository();
    return model ? model->debugWebViewDomain() : EnvironmentSources::debugWebViewDomain();
}

QString ModelEnvironmentSources::language()
{
    const auto model = repository();
    return model ? model->language() : EnvironmentSources::language();
}

QString ModelEnvironmentSources::machineGuid()
{
    const auto model = repository();
    return model ? model->guid() : EnvironmentSources::machineGuid();
}

// The fallback depends on the model being absent, not on the token: an existing session model's
// empty token is returned as it is.
std::string ModelEnvironmentSources::sessionToken()
{
    const auto model = session();
    return model ? model->getToken() : EnvironmentSources::sessionToken();
}

QString ModelEnvironmentSources::patchMd5FilePath(int gameId)
{
    const auto model = ModelProvider::getModel<MyGamesModel>();
    return model ? model->getPatchMd5FilePath(gameId)
                 : EnvironmentSources::patchMd5FilePath(gameId);
}

std::string ModelRequestContext::sessionToken()
{
    const auto model = session();
    return model ? model->getToken() : RequestContext::sessionToken();
}

bool ModelRequestContext::isSignedIn()
{
    const auto model = session();
    return model ? model->isLogin() : RequestContext::isSignedIn();
}

std::string ModelRequestContext::channel()
{
    const auto model = repository();
    return model ? model->channel() : RequestContext::channel();
}

bool ModelRequestContext::channelInnerUsage()
{
    const auto model = repository();
    return model ? model->channelInnerUsage() : RequestContext::channelInnerUsage();
}

QStringList ModelRequestContext::displayDevices()
{
    const auto model = videoCards();
    return model ? model->displayDevices() : RequestContext::displayDevices();
}

QStringList ModelRequestContext::gpuDriverVersions()
{
    const auto model = videoCards();
    return model ? model->gpuDriverVersions() : RequestContext::gpuDriverVersions();
}

// A command without its model returns silently, so the caller cannot learn from it that nothing
// was stored.
void ModelLauncherHost::setStartupPath(int gameId, const QString &relativePath)
{
    if (const auto model = repository())
        model->setStartupPath(gameId, relativePath);
}

void ModelLauncherHost::pkgRedownloadCheck(int gameId)
{
    if (const auto model = ModelProvider::getModel<BehaviorModel>())
        model->pkgRedownloadCheck(gameId);
}

bool ModelLauncherHost::limitDownloadSpeed()
{
    const auto model = repository();
    return model ? model->limitDownloadSpeed() : LauncherHost::limitDownloadSpeed();
}

int ModelLauncherHost::limitDownloadSpeedValue()
{
    const auto model = repository();
    return model ? model->limitDownloadSpeedValue() : LauncherHost::limitDownloadSpeedValue();
}

void ModelLauncherHost::createDesktopShortcutDefault(int gameId)
{
    if (const auto model = ModelProvider::getModel<GameRegularModel>())
        model->createDesktopShortcutDefault(gameId);
}

// Needs no model: the request goes out through LogicRequest. `done` is captured by copy because
// the reply may come after this method has returned, when the parameter no longer exists.
void ModelLauncherHost::fetchGpuConfig(GpuConfigDone done)
{
    LogicRequest().fetchK204GpuConfig(AppEnvironment::instance().k204GpuConfigUrl(),
                                      [done](GPUConfigResp reply) { done(reply); });
}

QString ModelLauncherHost::installPath(int gameId)
{
    const auto model = repository();
    return model ? model->installPath(gameId) : LauncherHost::installPath(gameId);
}

void ModelLauncherHost::clearInstallPath(int gameId)
{
    if (const auto model = repository())
        model->clearInstallPath(gameId);
}

void ModelLauncherHost::setDownloadTime(int gameId, qint64 secondsSinceEpoch)
{
    if (const auto model = repository())
        model->setDownloadTime(gameId, secondsSinceEpoch);
}

void ModelLauncherHost::installGameStart(int gameId)
{
    if (const auto model = ModelProvider::getModel<BehaviorModel>())
        model->installGameStart(gameId, -1, -1, false);
}

void ModelLauncherHost::exitExceptionOnDownload()
{
    if (const auto model = ModelProvider::getModel<BehaviorModel>())
        model->exitExceptionOnDownloadK204();
}

// Returns the process id that the model writes into `pid`, or 0 when there is no model or it
// leaves `pid` untouched.
qint64 ModelLauncherHost::startGame(int gameId)
{
    const auto model = ModelProvider::getModel<GameStateModel>();
    if (!model)
        return 0;
    qint64 pid = 0;
    // The game process model lives on the GUI thread; the caller waits for the hand-over.
    const auto start = [&] { model->startGame(gameId, pid, false); };
    // A blocking queued call to the current thread would deadlock, hence the direct call there.
    // From another thread the wait also keeps `pid`, captured by reference, alive until the lambda
    // has run; the caller must not hold anything the model's thread is waiting for.
    if (QThread::currentThread() == model->thread())
        start();
    else
        QMetaObject::invokeMethod(model.get(), start, Qt::BlockingQueuedConnection);
    return pid;
}

void ModelLauncherHost::startMonitorGameState(int gameId, int edition)
{
    // Does not wait: on the model's thread the lambda runs at once, elsewhere it is queued. It
    // therefore captures by value, and its shared pointer keeps the model alive until it has run.
    if (const auto model = ModelProvider::getModel<IpcModel>())
        QMetaObject::invokeMethod(model.get(), [model, gameId, edition] {
            model->startMonitorGameState(gameId, edition, false);
        });
}

// Handed over like startMonitorGameState, so the file need not exist yet when this returns.
void ModelLauncherHost::createInstallFileForServer(int gameId)
{
    if (const auto model = ModelProvider::getModel<GameRegularModel>())
        QMetaObject::invokeMethod(model.get(),
                                  [model, gameId] { model->createInstallFileForServer(gameId); });
}

ModelSources::ModelSources()
{
    Installed<EnvironmentSources>::set(std::make_shared<ModelEnvironmentSources>());
    Installed<RequestContext>::set(std::make_shared<ModelRequestContext>());
    Installed<LauncherHost>::set(std::make_shared<ModelLauncherHost>());
}

// Sets the slots to null whatever they hold, so the end of a second object would also remove the
// first one's adapters; keep one at a time.
ModelSources::~ModelSources()
{
    Installed<EnvironmentSources>::set(nullptr);
    Installed<RequestContext>::set(nullptr);
    Installed<LauncherHost>::set(nullptr);
}
