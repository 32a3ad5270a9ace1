/*
 * Answers questions about installed games, channel, sign-in and machine GUID by reading single
 * keys of the settings store, and the GUID from the registry. Per-game values lie under
 * "game/<id>/<name>", and one helper builds those keys. The list of installed games is derived:
 * the ids come from scanning the keys, and an id counts only when one of its version texts is not
 * empty.
 */
#include "model/RepositoryModel.h"

#include "JsonCodec.h"
#include "Registry.h"

#include <QSettings>

#include <set>

namespace postupdate {
namespace {

QString gameKey(int gameId, const char *key)
{
    return QStringLiteral("game/%1/%2").arg(gameId).arg(QLatin1String(key));
}

// The game id a key below "game" starts with; 0 without leading digits.
int leadingGameId(const QString &key)
{
    // "12/DownloadVersionCode" gives 12 and "abc/x" gives 0. Digits too large for an int also give
    // 0, as toInt returns 0 on failure.
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : key.left(digits).toInt();
}

} // namespace

void RepositoryModel::uninit()
{
    m_store.sync();
}

QList<int> RepositoryModel::gameIds() const
{
    // The group is opened and closed inside one locked call because it is state of the QSettings
    // object: left open, it would put "game/" before the keys of later reads.
    const QStringList keys = m_store.locked([](QSettings &settings) {
        settings.beginGroup(QStringLiteral("game"));
        const QStringList all = settings.allKeys();
        settings.endGroup();
        return all;
    });
    // The set merges the several keys of one game into one id and gives the ascending order.
    std::set<int> ids;
    for (const QString &key : keys)
        ids.insert(leadingGameId(key));
    QList<int> installed;
    for (const int id : ids) {
        // This also drops the 0 that came from a key such as "abc/x", unless "game/0" has a
        // version of its own.
        if (!installedVersion(id).isEmpty())
            installed << id;
    }
    return installed;
}

QString RepositoryModel::gameText(int gameId, const char *key) const
{
    return m_store.value(gameKey(gameId, key)).toString();
}

QString RepositoryModel::updateVersionCode(int gameId) const
{
    return gameText(gameId, "UpdateVersionCode");
}

QString RepositoryModel::versionCode(int gameId) const
{
    return m_store.contains(gameKey(gameId, "VersionCode")) ? gameText(gameId, "VersionCode")
                                                            : QString();
}

QString RepositoryModel::gameVersionCode(int gameId) const
{
    return gameText(gameId, "VersionCode");
}

QString RepositoryModel::downloadVersionCode(int gameId) const
{
    return gameText(gameId, "DownloadVersionCode");
}

QString RepositoryModel::installedVersion(int gameId) const
{
    // All three texts are read before the loop starts. With an empty update version, "1.0" as
    // version and "2.0" as download version, the result is "1.0".
    for (const QString &version :
         {updateVersionCode(gameId), gameVersionCode(gameId), downloadVersionCode(gameId)}) {
        if (!version.isEmpty())
            return version;
    }
    return {};
}

QString RepositoryModel::installPath(int gameId, const QString &defaultValue) const
{
    return m_store.value(gameKey(gameId, "InstallPath"), defaultValue).toString();
}

bool RepositoryModel::isNuboGame(int gameId) const
{
    return m_store.value(gameKey(gameId, "isNuboGame"), false).toBool();
}

QByteArray RepositoryModel::grayScaleTags(int gameId) const
{
    return m_store.value(gameKey(gameId, "GrayScaleTags")).toByteArray();
}

QByteArray RepositoryModel::targetDlcs(int gameId) const
{
    return m_store.value(gameKey(gameId, "targetDlcs")).toByteArray();
}

QByteArray RepositoryModel::dlcs(int gameId) const
{
    return m_store.value(gameKey(gameId, "dlcs")).toByteArray();
}

QString RepositoryModel::defaultGamePath() const
{
    return m_store.value(QStringLiteral("setting/defaultGamePath")).toString();
}

QString RepositoryModel::channel() const
{
    const QString key = QStringLiteral("setting/channel/channel");
    // The default stands in for an absent key only; a key stored with empty text gives the empty
    // text.
    return m_store.contains(key) ? m_store.value(key).toString() : QStringLiteral("platform");
}

QString RepositoryModel::upgradeInstallerVersion() const
{
    return m_store.value(QStringLiteral("upgrade/installerVersion")).toString();
}

UserInfo RepositoryModel::tokenInfo() const
{
    // Without a stored token the decoder gets an empty byte array.
    return settings::decodeToken(m_store.value(QStringLiteral("data/token")).toByteArray(),
                                 ZG_ORIGIN("RepositoryModel::tokenInfo"));
}

QString RepositoryModel::guid() const
{
    return platform::RegistryKey(platform::RegistryHive::LocalMachine,
                                 QStringLiteral("SOFTWARE\\ZorvaGamesGuid\\setting"))
        .string(QStringLiteral("guid"));
}

} // namespace postupdate
