// One download entry's view model: it fetches the icon and routes its own game's progress,
// build, verification, status and error signals to the entry.
#pragma once

#include "ViewParams.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

class KivMenuDownloadItemViewModel
    : public QObject,
      public std::enable_shared_from_this<KivMenuDownloadItemViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setIcon(const QImage &image) = 0;
        virtual void updateStatus(int status) = 0;
        // mainBar: the progress moves the bar's main layer, else its light layer.
        virtual void setDownloadProgress(const QString &progress, const QString &currentSize,
                                         const QString &totalSize, const QString &status,
                                         const QString &speed, bool mainBar,
                                         bool showPercentAndStatus) = 0;
        virtual void setBuildProgress(const QString &progress, const QString &currentSize,
                                      const QString &totalSize, const QString &status,
                                      const QString &speed, bool showPercent) = 0;
        virtual void setVerifyProgress(float progress) = 0;
        virtual void showError(int errorCode) = 0;
        virtual void setDiskInfoVisible(bool visible) = 0;
    };

    explicit KivMenuDownloadItemViewModel(Delegate *delegate);

    // "gameId" (decimal) and "icon" (the icon URL, fetched when not empty); connects the models
    // and shows the disk figures only for downloads of the downloader program.
    void attach(const ViewParams &params);
    int gameId() const { return m_gameId; }
    bool isDownloaderProgram() const { return m_downloaderProgram; }

public slots:
    void onDownloadProgress(int gameId, const QString &progress, const QString &currentSize,
                            const QString &totalSize, const QString &speed,
                            const QString &downloadStatus);
    void onDownloadVerify(int gameId, float progress);
    void onBuildProgress(int gameId, const QString &progress, const QString &currentSize,
                         const QString &totalSize, const QString &speed,
                         const QString &downloadStatus);
    void onIconDownloaded(bool success, const std::string &url, const std::string &out_content);
    void onError(int errorCode, int gameId);

private:
    // The game's version text in place of a status other than "download-begin", when it has one.
    QString statusText(const QString &status) const;

    Delegate *m_delegate;
    int m_gameId = 0;
    bool m_downloaderProgram = false;
    bool m_installingSeen = false;
    QString m_lastTotalSize;
};
