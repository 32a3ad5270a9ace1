// What the client does differently for the T559 title (catalogue game id 37): its download id,
// its content packages from the title's launcher configuration, the patch check, the state tags
// the installed title writes, the recommended quality package and the staged roll-out ("grey").
#pragma once

#include "Model.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct AdapterInfo;

class T559Model : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 33;
    static constexpr int kGameId = 37;

    T559Model();
    ~T559Model() override;
    void init() override;
    void uninit() override;

    // The id under which the title is downloaded, by the installation's channel: 69, or 70 and
    // 71 for two channels. Logged at warning level.
    virtual int GetGameDownloadGameId();

    // ---- packages: the launcher configuration, defaults until a complete one has arrived ----
    void fetchLauncherConfig();
    QStringList getDownloadPackageKeys() const;
    QStringList getOptionalPackageKeys() const;
    std::unordered_map<std::string, std::string> getPackageNameTable() const;

    // ---- patch check (the reply arrives on the GUI thread) ----
    void checkGamePatchInfo(int gameId);
    std::string GetPatchInfoAddr(const QString &pkg);
    QString GetLocalPatchMD5(const QString &pkg);
    QString GetMD5FromData(const std::string &text);
    bool IsPrePatch(const QString &pkg);
    // Emits sigForcePatch(37, pkg) when the package must be patched.
    void isNeedPatch(const QString &pkg, const std::string &serverMd5);
    void removePatchInfo(const QString &pkg);
    // Whether the last patch-check reply for the package is still held.
    bool hasServerPatchMd5(const QString &pkg) const;

    // ---- the installed title's tags ----
    // Whether the package's LocalData/Patch/CanCompactSize.tag names at least 6 GiB; without a
    // package, the current one's.
    bool isNeedCompatch(int gameId, const QString &pkg = {});
    // The first line of the package's LocalData/Patch/CanCompactSize.tag as a number (0 when it
    // is none); 0, with "<logTag>: file not exist" or "<logTag>: can not read" logged, when the
    // file cannot be opened or is empty.
    qint64 compactableSize(int gameId, const QString &pkg, const char *logTag);
    // Consumes the tag: true once per tag the title writes.
    bool hasEngineUpdateTag();
    bool IsDX12Crash();
    void RemoveDX12CrashTag();

    // ---- the machine (computed once for the model's lifetime, which is the process's) ----
    bool IsSupportAVX();
    std::string GetMacAddress();
    // The index of the title's quality package that suits this machine.
    virtual int GetRecommendLevel(bool force);
    QString GetGpuName();

    // ---- staged roll-out ----
    void updateGreyControl();
    // The served configuration's values; they take effect at the next decision.
    void applyGreyControl(bool useGrey, std::vector<int> greyTable);
    // Whether this client takes part in the roll-out for the package; the decision is kept in
    // the package's "LocalData/grey.tag".
    bool IsGrey(const std::string &pkg, bool force);
    int ReadPcLevel(const std::string &pkg);

signals:
    void sigGameCrashOnStart(int gameId, bool flag);
    void sigUpdateGreyControl(int gameId);
    void sigLimitDownloadSpeed(bool isLimited, int speed);
    void sigDownloadSpeedLimitChanged(bool isLimited, int speed);
    void sigSwitchPkg(int gameid, QString pkgIdx);
    void sigCheckPlatformUpdate(int gameId);
    void sigCheckPlatformUpdateAck(int gameId, bool update);
    void sigForcePatch(int gameId, QString pkgIdx);
    void sigCheckCrossDeviceLoingAck(int gameId);
    void sigDiskCompact(int gamId, QString pkgIdx);
    void sigCheckPatchAndUpdate(int, QString);

private:
    struct Packages
    {
        QStringList core;
        QStringList extend;
        std::unordered_map<std::string, std::string> names;
    };
    static Packages defaultPackages();
    void applyLauncherConfig(const std::string &body);

    // Roll-out steps; the caller holds m_mutex. ReadGrey reads the package's stored decision,
    // or the game folder's when the package has none.
    void ReadGrey(const std::string &pkg);
    void WriteGrey(const std::string &pkg);
    void ResetGrey(const std::string &pkg);
    QString packageFolder(const std::string &pkg);
    QString gameFolder(int gameId);

    mutable std::mutex m_mutex;
    bool m_useGrey = true;
    bool m_greyFileRead = false;
    int m_greyPercentage = 0;
    bool m_inGrey = false;
    std::vector<int> m_greyTable;
    std::map<QString, std::string> m_serverPatchMd5;
    Packages m_packages;
    std::optional<bool> m_avxSupported;
};

// The hardware addresses of the adapters that have one, loopback left out, in the given order:
// each byte as two upper-case hex digits, bytes joined by "-", adapters by ";".
std::string t559MacAddressText(const std::vector<AdapterInfo> &adapters);
