#include "ModelSources.h"

#include "Installed.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"

namespace {

std::shared_ptr<UserSessionModel> session()
{
    return ModelProvider::getModel<UserSessionModel>();
}

std::shared_ptr<VideoCardModel> videoCards()
{
    return ModelProvider::getModel<VideoCardModel>();
}

} // namespace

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

ModelSources::ModelSources()
{
    Installed<EnvironmentSources>::set(std::make_shared<ModelEnvironmentSources>());
    Installed<RequestContext>::set(std::make_shared<ModelRequestContext>());
}

ModelSources::~ModelSources()
{
    Installed<EnvironmentSources>::set(nullptr);
    Installed<RequestContext>::set(nullptr);
}
