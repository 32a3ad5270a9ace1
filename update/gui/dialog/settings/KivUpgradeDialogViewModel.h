// The update's flow behind the dialog: has the aria2 engine download the package (with its MD5
// as aria2's checksum) into the user's download folder, hands the percentage to the dialog, then
// checks and runs the package (PackageInstaller) on a pool thread and ends the process.
//
// Exit codes: 0 after the installer ended with 0 (the dialog shows 100 % first); 2 when the
// download failed (an engine error or a fatal stop); 3 for a refused package; 4 when the
// installer could not start; 5 when it ended non-zero or by a signal.
#pragma once

#include "AriaDownloader.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace update {

class KivUpgradeDialogViewModel : public QObject,
                                  public std::enable_shared_from_this<KivUpgradeDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // 0 to 100.
        virtual void showDownloadProgress(int percent) = 0;
        virtual void showInstallFinished() = 0;
        virtual void showInstalling() = 0;
    };

    enum UpdateStatus { Start = 1, StartError = 3 };
    static constexpr int kGameId = 9999;
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    explicit KivUpgradeDialogViewModel(Delegate *delegate, AriaLaunch launch = {},
                                       Clock clock = {});

    // Percent-decodes the file name, then starts the download.
    void beginUpgrade(const QString &url, const QString &md5, const QString &encodedFileName);
    void startDownloader(const QString &packageUrl, const QString &packageMd5);

    void downloadStart(int gameId);
    void downloadComplete(int gameId);
    void errorHappened(int gameId, int code, const QString &message);
    void removeDownloader(int gameId);

    void installProgress(int gameId, int percent);
    void totalSizeNotify(qulonglong size, int key);
    void progressNotfiy(qulonglong size, int key);

    QString installerFileName() const { return m_installerFileName; }
    QString downloadFolder() const { return m_downloadFolder; }
    // The running engine, or null.
    AriaDownloader *downloader() const;

signals:
    void sigInstallProgress(int gameId, QString progress);
    void sigUpdateStatus(int gameId, int status);

private:
    struct Engine
    {
        int port = 0;
        AriaDownloader *downloader = nullptr;
    };

    void startInstall();
    void downloadStopped(int code);

    Delegate *m_delegate;
    QHash<int, Engine> m_downloaders;
    QMap<int, int> m_installPercents;
    QMap<int, quint64> m_totalSizes;
    QMap<int, qint64> m_lastEmissions;
    QString m_downloadFolder;
    QString m_installerFileName;
    QString m_packageUrl;
    AriaLaunch m_launch;
    Clock m_clock;
};

} // namespace update
