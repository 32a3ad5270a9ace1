/*
 * Runs the start-up requests of one K204 edition. The edition number given at construction selects
 * the model, launcher objects and game id, so the subclasses differ only in that number and their
 * log text. sigInit and sigPureInit go through prepareStart before the model's start call, while
 * sigInitOnce first checks the stored install path and then joins onInit.
 */
#include "K204Manager.h"

#include "BehaviorModel.h"
#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QDir>

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

K204Manager::K204Manager()
    : K204Manager(0, "~K204Manager")
{}

// Only the pointer to the log text is kept, so the text has to outlive the object, as a string
// literal does.
K204Manager::K204Manager(int edition, const char *destructorLog)
    : m_edition(edition)
    , m_destructorLog(destructorLog)
{}

K204Manager::~K204Manager()
{
    SPDLOG_DEBUG("{}", m_destructorLog);
}

K204PTRManager::K204PTRManager()
    : K204Manager(1, "~K204PTRManager")
{}

K204OctManager::K204OctManager()
    : K204Manager(2, "~K204OctManager")
{}

K204TwoManager::K204TwoManager()
    : K204Manager(3, "~K204TwoManager")
{}

void K204Manager::connectSignals()
{
    const auto model = K204Model::modelForEdition(m_edition);
    if (!model)
        return;
    const K204Model *m = model.get();
    connect(m, &K204Model::sigInit, this, &K204Manager::onInit);
    connect(m, &K204Model::sigInitOnce, this, &K204Manager::onInitOnce);
    connect(m, &K204Model::sigPureInit, this, &K204Manager::onPureInit);
    connect(m, &K204Model::sigIsInstalled, this, &K204Manager::reportInstalled);
}

void K204Manager::prepareStart()
{
    if (m_edition == 0 || m_edition == 1)
        LauncherMgr::instanceOf(m_edition)->setInitFlag(true);
    LauncherConfig::instanceOf(m_edition)->setJustDetectUpdate(false);
}

void K204Manager::onInit()
{
    prepareStart();
    if (const auto model = K204Model::modelForEdition(m_edition))
        model->initData();
}

void K204Manager::onPureInit()
{
    prepareStart();
    if (const auto model = K204Model::modelForEdition(m_edition))
        model->initPureData();
}

void K204Manager::onInitOnce()
{
    const int gameId = LauncherConfig::gameIdForEdition(m_edition);
    if (const auto repository = ModelProvider::getModel<RepositoryModel>()) {
        const QString path = repository->installPath(gameId);
        const QDir folder(path);
        // Hidden and system entries count as content: a folder holding just a dot file keeps its
        // stored path.
        const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        // The empty path is tested on its own because QDir takes an empty path as the current
        // directory, which would normally exist.
        if (path.isEmpty() || !folder.exists() || folder.isEmpty(entries))
            repository->clearInstallPath(gameId);
    }
    onInit();
}

void K204Manager::reportInstalled()
{
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->installGameResult(LauncherConfig::gameIdForEdition(m_edition), 3, true, 1, false,
                                    0, {}, 0, nlohmann::json(), {});
}
