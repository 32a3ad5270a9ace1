#include "GameRepositoryModel.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr const char *kVexa = "bin/Vexa.ini";
constexpr const char *kLogic = "bin/logic.ini";

} // namespace

QString GameRepositoryModel::filePath(const char *relative)
{
    const QString folder = ModelProvider::getModel<RepositoryModel>()->installPath(kGameId);
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(QLatin1String(relative));
}

QVariant GameRepositoryModel::read(const char *file, const char *key, const QVariant &absent)
{
    const QString path = filePath(file);
    if (path.isEmpty())
        return absent;
    return QSettings(path, QSettings::IniFormat).value(QLatin1String(key), absent);
}

void GameRepositoryModel::write(const char *file, Values values)
{
    const QString path = filePath(file);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    for (const auto &[key, value] : values)
        settings.setValue(QLatin1String(key), value);
    settings.sync();
}

int GameRepositoryModel::getResolution() const
{
    return read(kVexa, "resolution", 1).toInt();
}

void GameRepositoryModel::setResolution(int value)
{
    write(kVexa, {{"resolution", value}});
}

void GameRepositoryModel::setWidthHeight(const QSize &size)
{
    write(kVexa, {{"width", size.width()}, {"height", size.height()}});
}

bool GameRepositoryModel::getFullscreen() const
{
    return read(kVexa, "fullscreen", false).toBool();
}

int GameRepositoryModel::getWindowMode() const
{
    return read(kVexa, "windowmode", 0).toInt();
}

void GameRepositoryModel::setWindowMode(int mode)
{
    write(kVexa, {{"fullscreen", mode == 1}, {"windowmode", mode}});
}

int GameRepositoryModel::getObjectDetail() const
{
    return read(kVexa, "Engine/ObjectDetail", 1).toInt();
}

void GameRepositoryModel::setObjectDetail(int level)
{
    write(kVexa, {{"Engine/ObjectDetail", level}});
}

int GameRepositoryModel::getTerrainDetail() const
{
    return read(kVexa, "Engine/TerrainDetail", 1).toInt();
}

void GameRepositoryModel::setTerrainDetail(int level)
{
    write(kVexa, {{"Engine/TerrainDetail", level}});
}

int GameRepositoryModel::getTextureQuality() const
{
    return read(kVexa, "Engine/TextureQuality", 1).toInt();
}

void GameRepositoryModel::setTextureQuality(int level)
{
    write(kVexa, {{"Engine/TextureQuality", level}});
}

int GameRepositoryModel::getObjectRange() const
{
    return read(kVexa, "Engine/ObjectRange", 1).toInt();
}

void GameRepositoryModel::setObjectRange(int level)
{
    write(kVexa, {{"Engine/ObjectRange", level}});
}

bool GameRepositoryModel::getUseNewRenderPipeline() const
{
    return read(kVexa, "Engine/UseNewRenderPipeline", false).toBool();
}

bool GameRepositoryModel::hasUseNewRenderPipeline() const
{
    return read(kVexa, "Engine/UseNewRenderPipeline", QVariant()).isValid();
}

void GameRepositoryModel::setUseNewRenderPipeline(bool on)
{
    write(kVexa, {{"Engine/UseNewRenderPipeline",
                   on ? QStringLiteral("True") : QStringLiteral("False")}});
}

void GameRepositoryModel::setAntiAliasing(int value)
{
    write(kVexa, {{"Engine/AntiAliasing", value}});
}

void GameRepositoryModel::setTexFilterType(int value)
{
    write(kVexa, {{"Engine/TexFilterType", value}});
}

bool GameRepositoryModel::getLoginMode() const
{
    return read(kLogic, "loginmode", QVariant()).toInt() == 1;
}

int GameRepositoryModel::getZone() const
{
    return read(kLogic, "zone", QVariant()).toInt();
}

int GameRepositoryModel::getServer() const
{
    return read(kLogic, "server", QVariant()).toInt();
}

int GameRepositoryModel::getLine() const
{
    return read(kLogic, "line", -1).toInt();
}

void GameRepositoryModel::setZoneAndServer(int zone, int server)
{
    m_zone = zone;
    m_server = server;
    write(kLogic, {{"zone", zone}, {"server", server}});
}

void GameRepositoryModel::setLine(int line)
{
    m_line = line;
    write(kLogic, {{"line", line}});
}

void GameRepositoryModel::setLoginTarget()
{
    write(kLogic, {{"line", m_line.load()}, {"zone", m_zone.load()}, {"server", m_server.load()}});
}
