#include "ModelTestSupport.h"

#include "AppModels.h"

#include <QFile>

bool FakeMyGames::supportMultiPkg(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_support.find(gameId);
    return it != m_support.end() && it->second;
}

std::vector<MultiPkgInfo> FakeMyGames::getMultiPkgInfo(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_packages.find(gameId);
    return it == m_packages.end() ? std::vector<MultiPkgInfo>() : it->second;
}

bool FakeMyGames::getAppType(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_emulator.count(gameId) > 0;
}

QString FakeMyGames::getPatchMd5FilePath(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_patchPaths.find(gameId);
    return it == m_patchPaths.end() ? QString() : it->second;
}

void FakeMyGames::setPackages(int gameId, bool multiPkgSupport, std::vector<MultiPkgInfo> packages)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_support[gameId] = multiPkgSupport;
    m_packages[gameId] = std::move(packages);
}

void FakeMyGames::setEmulatorGame(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_emulator[gameId] = true;
}

void FakeMyGames::setPatchMd5FilePath(int gameId, const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_patchPaths[gameId] = path;
}

int FakeT559::GetGameDownloadGameId()
{
    ++downloadIdCalls;
    return downloadId;
}

int FakeT559::GetRecommendLevel(bool)
{
    return level;
}

MultiPkgInfo package(const std::string &index, bool recommended)
{
    MultiPkgInfo entry;
    entry.pkg_index = index;
    entry.is_rec = recommended;
    return entry;
}

ModelTest::ModelTest()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("config")));
    restart();
}

void ModelTest::restart()
{
    if (registry)
        registry->clear();
    registry.reset();
    registry = std::make_unique<ModelProvider>([this](int id) -> std::shared_ptr<Model> {
        if (id == MyGamesModel::kModelId)
            return games;
        if (id == T559Model::kModelId && !realT559)
            return t559;
        return createAppModel(id);
    });
}

void ModelTest::resetStore()
{
    registry->clear();
    QFile::remove(storeFile());
    restart();
}

ModelTest::~ModelTest()
{
    registry->clear();
}

std::shared_ptr<RepositoryModel> ModelTest::repository() const
{
    return ModelProvider::getModel<RepositoryModel>();
}

QString ModelTest::storeFile() const
{
    return path(QStringLiteral("config/ZorvaGames/ZorvaGamesInstaller.ini"));
}

std::unique_ptr<QSettings> ModelTest::freshSettings() const
{
    // QSettings shares one cache per file inside a process; a copy of the file is read afresh.
    static std::atomic<int> copies{0};
    const QString copy = path(QStringLiteral("store-copy-%1.ini")).arg(++copies);
    QFile::remove(copy);
    QFile::copy(storeFile(), copy);
    return std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

QByteArray ModelTest::storeBytes() const
{
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
