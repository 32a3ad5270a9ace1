// The configuration of one K204 edition: its two settings files, folders and install paths, the
// launcher list with the sizes and versions derived from it and the judgements built on them, the
// title's process; and the device hash that the client's web requests also send as "vsk-mac".
#pragma once

#include "EditionSettings.h"
#include "utils/HttpsFetch.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QNetworkInterface>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace platform {
class StartedChild;
}

// One network adapter, as the device hash looks at it.
struct AdapterInfo
{
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
    QList<QHostAddress> addresses;
};

// The system's adapters, in the system's order.
std::vector<AdapterInfo> systemAdapters();

// 32 upper-case hex digits of the MD5 of `text` (up to its first zero byte).
std::string md5Text(const std::string &text);

// md5Text of the twelve upper-case hex digits of the hardware address of the first Ethernet or
// Wi-Fi adapter that has an IPv4 address other than 0.0.0.0; md5Text("") when none has.
std::string macAddressHash(const std::vector<AdapterInfo> &adapters);

// The process's device hash, computed from the system's adapters on first use. Any thread.
std::string getMacAddressText();

// The hardware address of the first adapter that is not loopback and has a non-zero address, as
// twelve upper-case hex digits; empty when there is none.
QString firstAdapterAddress(const std::vector<AdapterInfo> &adapters);

// Replaces the process's device hash (the report formats' device block does, with the first
// adapter's address). Any thread.
void setDeviceHash(const std::string &hash);

// A byte count as text: with `wholeUnits` "<n>KB" below 1 MiB, else "<n>MB", cut down; otherwise
// "<x.xx>GB", "<x.xx>MB", "<n>B" below 1 KiB, else "<x.xx>KB".
QString formatSize(quint64 bytes, bool wholeUnits);
// The client's global download limit: whether it is on, and its value in KiB per second.
bool isLimitDownloadSpeed();
int getLimitDownloadSpeedValue();

class LauncherConfig
{
public:
    // The object of edition 1, 2 or 3; anything else gives instance(). Created on first use and
    // kept for the process's lifetime; any thread.
    static LauncherConfig *instanceOf(int edition);
    static LauncherConfig *instance();
    static LauncherConfig *ptrInstance();
    static LauncherConfig *octInstance();
    static LauncherConfig *twoInstance();
    // 46, 62 and 64 give editions 1, 2 and 3; anything else edition 0.
    static LauncherConfig *instanceForGame(int gameId);
    static int gameIdForEdition(int edition);
    static int editionForGame(int gameId);

    // The process-wide list switches: the inner servers, and each edition's release tag.
    static bool isInnerEnvironment();
    static QString releaseTag(int edition);

    // Opens the edition's settings files and applies their "is_inner", "tag" and "is_debug"
    // (see the class comment). Every construction resets the release tags and the inner switch
    // first, so the edition constructed last decides them. Tests construct their own objects.
    // `folder` and `programFolder` replace the edition's data folder and the program's folder
    // (tests).
    explicit LauncherConfig(int edition, const QString &folder = {},
                            const QString &programFolder = {});
    ~LauncherConfig();
    LauncherConfig(const LauncherConfig &) = delete;
    LauncherConfig &operator=(const LauncherConfig &) = delete;

    int edition() const { return m_edition; }
    int gameId() const { return gameIdForEdition(m_edition); }
    // The edition's data folder ("game/k204" and its siblings), created on the way.
    QString editionFolder() const;
    EditionSettings &settings() { return m_settings; }

    // config.ini
    QString getDownloadPath() const;
    void setDownLoadPath(const QString &path);
    // "install_game_path" as stored; `native` turns "\" into "/".
    QString getInstallPath(bool native = false) const;
    // Creates the folder, stores it and gives the client the game's start path.
    void setInstallPath(const QString &path);
    bool isInstalled() const;
    // With true also stores the launcher list's "force_reinstall".
    void setInstalled(bool installed);
    void saveInstallGameVersion();
    bool isSyncInstall() const;
    bool isFullPack() const;
    bool isForcePatch() const;
    void setForcePatch(bool force);
    bool isJustDetectUpdate() const;
    void setJustDetectUpdate(bool just);
    bool getAutoStart() const;
    void setAutoStart(bool autoStart);
    int getLauncherSound() const;
    void setLauncherSound(int volume);
    bool getLauncherSoundMute() const;
    void setLauncherSoundMute(bool mute);
    void clearSettings();
    // download.dconfig
    bool isAllFinish() const;
    void setAllFinish(bool finished);

    QString getFeatureLevel() const { return QStringLiteral("FeatureLevelSM5"); }
    int getPatchMode() const { return 3; }
    void requestForcePatch(bool requested);

    // The title's process as its starter handed it over; kept until stopGameProcess, which kills
    // it, drops this reference and tells the edition events (EditionEvents::gameProcessStopped).
    // Holders of the pointer may keep using it after that.
    std::shared_ptr<platform::StartedChild> getGameProcess() const;
    void setGameProcess(std::shared_ptr<platform::StartedChild> process);
    void stopGameProcess();
    void setGamePid(quint32 pid);
    // The recorded pid still runs and a "tarnfell.exe" runs; otherwise forgets the pid.
    bool isGameRunning();

    // Paths of the install folder; empty while the install folder setting is empty.
    QString getGameExePath() const;
    QString getClientExePath() const;
    // The title client under the install folder, with native separators: the image whose
    // processes end before the pipeline starts.
    QString gameClientPath() const;
    // The program's folder before its first "/Launcher" (the whole folder without one).
    QString getLauncherRootPath(bool native = false) const;
    QString getLauncherRootGameExePath() const;
    bool isExtendDownloadDone() const;
    bool isExtendMustDownloadDone() const;
    bool hasCloudFileSys() const;
    // "vendor/Code" of the program folder's "vendor.ini", else "zorvan"; read once per process.
    QString getChannelName();

    // Launcher list. startInitData loads it from the edition's address (the override file beside
    // the program, else the inner or the public server) with the fetch period of the timing
    // table, refuses a list whose "paks" or "gameVersion" could leave the install or download
    // folder, loads the patch list's sizes and applies a forced reinstall, then tells `done`
    // on the calling thread: false when the list could not be read; time-outs and server errors
    // are logged and reported. The fetches belong to `context`: when it goes first, nothing more
    // happens. Replaces the list's arrays under the object's lock: readers take copies.
    void startInitData(QObject *context, std::function<void(bool)> done);
    QString launcherListUrl() const;
    QString patchListUrl(const QString &overrideUrl = {}) const;
    QString getGameVersion(bool withoutDots = false) const;
    QString getPackageUrl() const;
    int getPackageCount() const;
    int getFirstPackageZipCount() const;
    int getChannelIndex() const;
    qint64 getGameOriginSize(bool withMargin = false) const;
    QJsonArray getPaks() const;
    QJsonArray getCheckMd5List() const;
    QJsonArray getGameSizeList() const;
    // Entry `index` of the block-MD5 lists as the list has it (an array; null; undefined for an
    // entry of another kind), or an empty array for an index outside the list.
    QJsonValue getCheckDataMd5s(int index) const;
    bool isLauncherCmpVersion() const;
    qint64 getFirstPackageSize() const;
    qint64 getMustExtSize() const;
    qint64 getOtherExtSize() const;
    qint64 getTotalSize() const;
    QString getClientVersion() const;
    float getFirstPackageProgress();
    float getChuangdangProgress();
    qint64 getRequiredSpace() const;

    // Patch list and versions.
    QString fetchPatchList(const QString &overrideUrl = {}) const;
    QString getServerPatchVersion() const;
    QString getLocalVersion() const;
    bool comparePatchVersion(const QString &version) const;
    bool isPatchVersionNewer() const;
    bool isReleaseV1Client() const;
    bool judgeIsInstall();
    bool judgeIsNeedPatch();

    // Clean-ups. With an empty folder setting they touch nothing on disk and log why.
    bool checkAndDealFailFiles(const QString &tag);
    void deleteDownload(bool installed);
    void removeDocument();

    // The benchmark's GPU score: initGpuScore fills "gpu_score" from "benchmark.ini" beside the
    // program's folder while it is 0; setLauncherPathToGame copies that file's values into the
    // game's own "Client/config.ini".
    void initGpuScore();
    void setLauncherPathToGame();

private:
    struct LauncherList;

    QVariant config(const QString &key, const QVariant &fallback = {}) const;
    void setConfig(const QString &key, const QVariant &value);
    QString installJoin(const QString &relative) const;
    bool takeLauncherList(const HttpsFetch::Reply &reply);
    bool applyLauncherList(const QByteArray &body);
    // The patch list's sizes and client version; an empty body keeps them.
    void applyExtInfo(const QString &body);
    void applyForceReinstall();
    QStringList overrideLines() const;

    const int m_edition;
    const QString m_folder;
    const QString m_programFolder;
    EditionSettings m_settings;
    bool m_debug = false;

    mutable QMutex m_lock; // guards everything below
    std::unique_ptr<LauncherList> m_list;
    QString m_clientVersion;
    qint64 m_mustExtSize = 0;
    qint64 m_otherExtSize = 0;
    qint64 m_totalSize = 0;
    float m_firstPackageProgress = 0;
    float m_secondPackageProgress = 0;
    bool m_forcePatchRequested = false;
    std::shared_ptr<platform::StartedChild> m_gameProcess;
    quint32 m_gamePid = 0;
    QString m_channelName;
};
