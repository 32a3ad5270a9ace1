// The game install and update model. This holds what the native event filter and the download
// engines ask of it; the install management brings the rest.
#pragma once

#include "Model.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <mutex>

class GameRegularModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 5;

    void init() override {}
    void uninit() override {}

    // The running state of the game's downloader; false when it has none.
    virtual bool isDownloading(int gameId) const;

    // Error files an engine reported at exit that could not be removed. Safe from any thread.
    bool isUndeletedErrorFile(const QString &path) const;
    void removeUndeletedErrorFile(const QString &path);

signals:
    void sigDownloadComplete(int gameId);

public slots:
    // Every engine's completion, whichever model owns it.
    void onAllTypeDownloadComplete(int gameId);

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_undeletedErrorFiles;
};
