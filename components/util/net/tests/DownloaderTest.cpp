#include "Downloader.h"

#include "AppIdentity.h"
#include "DevServer.h"
#include "File.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>

using Util::Net::DownloadCache;
using Util::Net::Downloader;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Finished
{
    bool success = false;
    std::string url;
    std::string content;
    QThread *thread = nullptr;
    int emissions = 0;
    bool deleted = false;
};

class DownloaderTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        platform::setApplicationNames();
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    }

    std::string url(const QString &path) const { return m_server.httpUrl(path).toStdString(); }
    int requestsTo(const QByteArray &path) { return m_server.requestsTo(path).size(); }
    void answer(const QByteArray &path, int status, const QByteArray &body, int count = 1)
    {
        DevServer::Reply reply;
        reply.status = status;
        reply.body = body;
        m_server.script("GET", path, reply, count);
    }

    // One download through a fresh downloader, until its deletion.
    Finished fetch(const std::string &address, bool isLargeFile = false)
    {
        Finished finished;
        auto *downloader = new Downloader;
        QPointer<Downloader> alive(downloader);
        QObject::connect(downloader, &Downloader::finishSig,
                         [&](bool success, const std::string &url, const std::string &content) {
                             finished.success = success;
                             finished.url = url;
                             finished.content = content;
                             finished.thread = QThread::currentThread();
                             ++finished.emissions;
                         });
        QSignalSpy destroyed(downloader, &QObject::destroyed);
        downloader->download(address, isLargeFile);
        EXPECT_TRUE(destroyed.wait(60000));
        finished.deleted = alive.isNull();
        return finished;
    }

    DevServer m_server;
};

TEST_F(DownloaderTest, ReplyArrivesOnceOnTheGuiThreadThenTheDownloaderIsDeleted)
{
    answer("/pics/a.png", 200, "png bytes");
    const Finished finished = fetch(url("/pics/a.png"));
    EXPECT_TRUE(finished.success);
    EXPECT_EQ(finished.url, url("/pics/a.png"));
    EXPECT_EQ(finished.content, "png bytes");
    EXPECT_EQ(finished.thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(finished.emissions, 1);
    EXPECT_TRUE(finished.deleted);
    EXPECT_EQ(requestsTo("/pics/a.png"), 1);
}

TEST_F(DownloaderTest, StatusTable)
{
    struct Case
    {
        int status;
        bool success;
    };
    for (const Case &c : {Case{200, true}, Case{300, true}, Case{404, false}, Case{301, false},
                          Case{500, false}, Case{199, false}}) {
        SCOPED_TRACE(c.status);
        const QByteArray path = "/status/" + QByteArray::number(c.status) + ".png";
        for (bool large : {false, true}) {
            SCOPED_TRACE(large ? "download" : "get");
            answer(path, c.status, "body of " + QByteArray::number(c.status));
            const Finished finished = fetch(url(QString::fromLatin1(path)), large);
            EXPECT_EQ(finished.success, c.success);
            if (c.status != 199) {
                EXPECT_EQ(finished.content, "body of " + std::to_string(c.status))
                    << "the body comes with the answer, success or not";
            }
        }
    }
}

TEST_F(DownloaderTest, HitByFileNameMakesNoRequest)
{
    const QString images = Util::File::writeLocation(Util::File::kImages);
    writeFile(QDir(path()).relativeFilePath(images) + QStringLiteral("/logo.png"), "cached logo");
    writeFile(QDir(path()).relativeFilePath(images) + QStringLiteral("/Case.png"), "other case");

    const Finished first = fetch(url("/cdn/v1/logo.png"));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.content, "cached logo");
    const Finished second = fetch("https://elsewhere.example/other/path/logo.png?size=2");
    EXPECT_TRUE(second.success);
    EXPECT_EQ(second.content, "cached logo");
    EXPECT_TRUE(m_server.requests().isEmpty());

    answer("/cdn/case.png", 404, "");
    EXPECT_FALSE(fetch(url("/cdn/case.png")).success) << "a name differing in case is not found";
    EXPECT_EQ(requestsTo("/cdn/case.png"), 1);
}

TEST_F(DownloaderTest, EmptyUrlFails)
{
    const Finished finished = fetch("");
    EXPECT_FALSE(finished.success);
    EXPECT_TRUE(finished.deleted);
}

TEST_F(DownloaderTest, DownloadToFileKeepsTheFirstCopy)
{
    const auto cache = DownloadCache::instance();
    const QString images = Util::File::writeLocation(Util::File::kImages);
    cache->downloadToFile("https://cdn.example/a/icon%201.png", "first");
    QThreadPool::globalInstance()->waitForDone(); // the store is a pool task
    EXPECT_EQ(contentOf(images + QStringLiteral("/icon 1.png")), QByteArray("first"));

    cache->downloadToFile("https://other.example/icon%201.png", "second");
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(contentOf(images + QStringLiteral("/icon 1.png")), QByteArray("first"));

    std::string content;
    EXPECT_TRUE(cache->find("https://any.example/icon%201.png", content));
    EXPECT_EQ(content, "first");
    EXPECT_FALSE(cache->find("https://any.example/ICON%201.png", content));
}

TEST_F(DownloaderTest, ARemovedEntryIsFetchedAgain)
{
    const auto cache = DownloadCache::instance();
    const QString images = Util::File::writeLocation(Util::File::kImages);
    const QString stored = images + QStringLiteral("/bad.png");
    writeFile(QDir(path()).relativeFilePath(stored), "not a picture");
    const std::string address = url("/cdn/bad.png");
    std::string content;
    ASSERT_TRUE(cache->find(address, content)) << "loaded into the table from the file";

    cache->remove(address);
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_FALSE(cache->find(address, content));
    answer("/cdn/bad.png", 200, "a picture");
    const Finished again = fetch(address);
    EXPECT_TRUE(again.success);
    EXPECT_EQ(again.content, "a picture");
    EXPECT_EQ(requestsTo("/cdn/bad.png"), 1);

    cache->remove(""); // names no file: the images folder stays
    EXPECT_TRUE(QFileInfo(images).isDir());
}

TEST_F(DownloaderTest, DownloadFileReplacesOnlyAfterACompleteSuccess)
{
    const QString target = writeFile(QStringLiteral("icons/game.ico"), "older icon");
    Downloader downloader;

    answer("/icons/game.ico", 404, "missing");
    EXPECT_FALSE(downloader.downloadFile(url("/icons/game.ico"), target));
    EXPECT_EQ(contentOf(target), QByteArray("older icon"));

    answer("/icons/game.ico", 200, "newer icon");
    EXPECT_TRUE(downloader.downloadFile(url("/icons/game.ico"), target));
    EXPECT_EQ(contentOf(target), QByteArray("newer icon"));

    writeFile(QStringLiteral("blocked"), "a file where a folder should be");
    answer("/icons/game.ico", 200, "newer icon");
    EXPECT_FALSE(
        downloader.downloadFile(url("/icons/game.ico"), path(QStringLiteral("blocked/game.ico"))));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocked"});

    EXPECT_FALSE(downloader.downloadFile("", path(QStringLiteral("icons/empty.ico"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("icons/empty.ico"))));
}

} // namespace
