// The post-update program's reader of the client's settings store and of the machine GUID. It
// never writes. Any thread: the store serialises its reads.
#pragma once

#include "Model.h"
#include "SettingsStore.h"
#include "UserData.h"

#include <QList>
#include <QObject>
#include <QString>

namespace postupdate {

class RepositoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 2;

    void init() override {}
    void uninit() override;

    // The ids of the groups below "game" (a key without leading digits counts as 0), ascending,
    // that have a non-empty UpdateVersionCode, VersionCode or DownloadVersionCode.
    QList<int> gameIds() const;
    QString updateVersionCode(int gameId) const;
    QString versionCode(int gameId) const;
    QString gameVersionCode(int gameId) const;
    QString downloadVersionCode(int gameId) const;
    // The first non-empty of the three version texts above, in that order.
    QString installedVersion(int gameId) const;
    QString installPath(int gameId, const QString &defaultValue = {}) const;
    bool isNuboGame(int gameId) const;
    QByteArray grayScaleTags(int gameId) const;
    QByteArray targetDlcs(int gameId) const;
    QByteArray dlcs(int gameId) const;
    // The client's default folder for new games, empty when none is set.
    QString defaultGamePath() const;
    // "setting/channel/channel", "platform" when absent.
    QString channel() const;
    // "upgrade/installerVersion", empty when absent.
    QString upgradeInstallerVersion() const;
    // The sign-in record of "data/token" (sealed, or the plain form of earlier versions).
    UserInfo tokenInfo() const;
    // The machine GUID, empty when absent (never generated here).
    QString guid() const;

private:
    QString gameText(int gameId, const char *key) const;

    settings::SettingsStore m_store;
};

} // namespace postupdate
