// What the layers below the models read of them: the environment table (EnvironmentSources), the
// web API exchange (RequestContext) and the K204 configuration (LauncherHost), answered from the
// registry's models at the moment of use. While a ModelSources object lives, all three are
// installed; the application holds one for its lifetime, and tests that run the real models hold
// one too.
#pragma once

#include "EnvironmentSources.h"
#include "RequestContext.h"

class ModelEnvironmentSources : public EnvironmentSources
{
public:
    std::string debugWebViewDomain() override;     // RepositoryModel
    QString language() override;                   // RepositoryModel
    QString machineGuid() override;                // RepositoryModel::guid
    std::string sessionToken() override;           // UserSessionModel::getToken
    QString patchMd5FilePath(int gameId) override; // MyGamesModel::getPatchMd5FilePath
};

class ModelRequestContext : public RequestContext
{
public:
    std::string sessionToken() override;      // UserSessionModel::getToken
    bool isSignedIn() override;               // UserSessionModel::isLogin
    std::string channel() override;           // RepositoryModel
    bool channelInnerUsage() override;        // RepositoryModel
    QStringList displayDevices() override;    // VideoCardModel
    QStringList gpuDriverVersions() override; // VideoCardModel
};

class ModelSources
{
public:
    ModelSources();
    ~ModelSources();
    ModelSources(const ModelSources &) = delete;
    ModelSources &operator=(const ModelSources &) = delete;
};
