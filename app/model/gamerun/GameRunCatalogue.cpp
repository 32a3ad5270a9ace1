/*
 * Loads the built-in JSON once, on the first call of instance(), into lookup tables that stay
 * unchanged afterwards, which is why readers need no lock. If the resource cannot be opened or
 * parsed, the tables stay empty and the getters answer with empty values.
 */
#include "GameRunCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/spdlog.h>

#include <mutex>

static void registerGameRunResources()
{
    // The macro declares a function of the resource's own, so it has to be expanded outside any
    // namespace; hence this separate global function.
    Q_INIT_RESOURCE(gamerun);
}

void initGameRunResources()
{
    static std::once_flag once;
    std::call_once(once, registerGameRunResources);
}

const GameRunCatalogue &GameRunCatalogue::instance()
{
    // Initialisation of a local static is thread-safe: threads that arrive during the first call
    // wait until the constructor is done.
    static const GameRunCatalogue catalogue;
    return catalogue;
}

GameRunCatalogue::GameRunCatalogue()
{
    // Must come before the file is opened, since a ":/" path is found only among registered
    // resources.
    initGameRunResources();
    QFile file(QStringLiteral(":/gamerun/gamerun.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("game runtime catalogue missing from the build");
        return;
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject exes = root.value(QStringLiteral("gameRealExeTable")).toObject();
    // JSON object keys are text, so the game id is converted here; a key that is not a number
    // would land under 0.
    for (auto it = exes.begin(); it != exes.end(); ++it)
        m_realExePaths.insert(it.key().toInt(), it.value().toString());
    m_avxHelpPage = root.value(QStringLiteral("avxHelpPage")).toString();
    const QJsonObject t559 = root.value(QStringLiteral("t559")).toObject();
    for (const QJsonValue &region : t559.value(QStringLiteral("regionPackages")).toArray()) {
        const QJsonObject entry = region.toObject();
        m_regionPackages.emplace_back(entry.value(QStringLiteral("key")).toString().toStdString(),
                                      entry.value(QStringLiteral("name")).toString().toStdString());
    }
    const QJsonObject modes = t559.value(QStringLiteral("modePackageNames")).toObject();
    for (auto it = modes.begin(); it != modes.end(); ++it)
        m_modePackageNames.insert(it.key(), it.value().toString().toStdString());
}

QString GameRunCatalogue::realExePath(int gameId) const
{
    return m_realExePaths.value(gameId);
}

bool GameRunCatalogue::hasRealExePath(int gameId) const
{
    return m_realExePaths.contains(gameId);
}

QString GameRunCatalogue::avxHelpPage() const
{
    return m_avxHelpPage;
}

const std::vector<std::pair<std::string, std::string>> &GameRunCatalogue::t559RegionPackages() const
{
    return m_regionPackages;
}

std::string GameRunCatalogue::t559ModePackageName(const std::string &key) const
{
    // An unknown key gives an empty name, because value() falls back on a default-built string.
    return m_modePackageNames.value(QString::fromStdString(key));
}
