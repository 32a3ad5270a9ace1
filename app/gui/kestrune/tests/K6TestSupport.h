// What the K6 page's test binaries share: a fresh home for each case, the title and install
// models with the answers a test sets, a file writer and the page's launch splash. A fixture lists FreshHome before its
// dialog fixture, so that the home exists before the models open the settings store.
#pragma once

#include "GameRegularModel.h"
#include "SandboxHome.h"
#include "T559Model.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct FreshHome
{
    QTemporaryDir root;
    SandboxHome sandbox{root.path()};
};

// The title's recommended level as the test sets it.
class LevelTitle : public T559Model
{
public:
    int GetRecommendLevel(bool) override { return level; }
    int level = 1;
};

// Downloads the games the test names.
class DownloadingGames : public GameRegularModel
{
public:
    bool isDownloading(int gameId) const override { return downloading.contains(gameId); }
    QSet<int> downloading;
};

// `content` as the whole file, with the folders on its way.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The game panel's launch splash, a window of its own.
inline QQuickWindow *launchSplash()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("launchSplash"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}
