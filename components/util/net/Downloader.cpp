/*
 * Fetches small files over HTTP and keeps a cache of bytes in memory and in the images folder.
 * Downloader::download works on the thread pool, asks DownloadCache first and brings the answer
 * back to the main thread. It does not store what it fetched: bytes reach the cache through
 * downloadToFile, whose file a later find() loads into the table. One mutex guards that table,
 * which pool threads share.
 */
#include "Downloader.h"

#include "File.h"
#include "Runner.h"
#include "http.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

#include <spdlog/spdlog.h>

namespace Util::Net {
namespace {

std::string fileNameOf(const std::string &url)
{
    return File::urlFileName(QByteArray::fromStdString(url)).toStdString();
}

QString imagesFolder()
{
    return File::writeLocation(File::kImages);
}

struct WriteFault
{
    std::mutex mutex;
    std::function<bool(const QString &)> fails;
};

WriteFault &writeFault()
{
    static WriteFault fault;
    return fault;
}

bool failsWriting(const QString &path)
{
    WriteFault &fault = writeFault();
    std::lock_guard<std::mutex> lock(fault.mutex);
    // The function runs with the lock held, so it must not call writeWhole or setWriteWholeFault
    // itself: that would deadlock.
    return fault.fails && fault.fails(path);
}

} // namespace

bool writeWhole(const QString &path, const std::string &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (failsWriting(path)) {
        file.write(content.data(), static_cast<qint64>(content.size() / 2));
        file.cancelWriting();
        return false;
    }
    // The result is not needed here: after a write error commit() fails and leaves the old file.
    file.write(content.data(), static_cast<qint64>(content.size()));
    return file.commit();
}

void setWriteWholeFault(std::function<bool(const QString &path)> fails)
{
    WriteFault &fault = writeFault();
    std::lock_guard<std::mutex> lock(fault.mutex);
    fault.fails = std::move(fails);
}

Downloader::Downloader() = default;

void Downloader::download(const std::string &url, bool isLargeFile)
{
    Downloader *self = this; // nothing but the deleteLater below deletes it
    Runner::runInThreadPool([self, url, isLargeFile] {
        std::string content;
        bool success = DownloadCache::instance()->find(url, content);
        if (!success) {
            HTTP http;
            const bool completed
                = isLargeFile ? http.download(url, {}, content) : http.get(url, {}, content);
            success = completed && Util::isHttpSuccess(http.getResponseCode());
        }
        Runner::runInMainThread([self, success, url, content = std::move(content)] {
            // Directly connected slots run before the deletion is even queued, so they can still
            // use the downloader.
            emit self->finishSig(success, url, content);
            self->deleteLater();
        });
    });
}

bool Downloader::downloadFile(const std::string &url, const QString &localPath)
{
    HTTP http;
    std::string body;
    if (!http.get(url, {}, body) || !Util::isHttpSuccess(http.getResponseCode()))
        return false;
    return writeWhole(localPath, body);
}

std::shared_ptr<DownloadCache> DownloadCache::instance()
{
    static const auto cache = std::make_shared<DownloadCache>();
    return cache;
}

bool DownloadCache::find(const std::string &url, std::string &content)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = entries.find(url); found != entries.end()) {
        content = found->second;
        return true;
    }
    const std::string name = fileNameOf(url);
    auto found = entries.find(name);
    if (found == entries.end()) {
        // Adds an entry only if the file exists and can be read, hence the second lookup. A miss
        // is not remembered, so the next call looks in the folder again.
        loadImageFromFile(name);
        found = entries.find(name);
    }
    if (found == entries.end())
        return false;
    content = found->second;
    return true;
}

void DownloadCache::loadImageFromFile(const std::string &fileName)
{
    if (fileName.empty())
        return;
    const QDir folder(imagesFolder());
    if (!folder.exists())
        return;
    const QStringList files = folder.entryList(QDir::Files | QDir::NoSymLinks);
    if (files.isEmpty())
        return;
    SPDLOG_INFO("load image filenme: {}", fileName);
    const QString wanted = QString::fromStdString(fileName);
    // Comparing with the listed names keeps the match exact in case on any file system, and a name
    // with a slash in it can match nothing.
    for (const QString &file : files) {
        if (file != wanted)
            continue;
        QFile image(folder.filePath(file));
        if (image.open(QIODevice::ReadOnly))
            entries[fileName] = image.readAll().toStdString();
        return;
    }
}

void DownloadCache::remove(const std::string &url)
{
    const std::string name = fileNameOf(url);
    // Held until the file is gone too, so that a find() on another thread cannot load it again
    // between the two steps.
    std::lock_guard<std::mutex> lock(mutex);
    entries.erase(url);
    // An empty name would make the path below the images folder itself.
    if (name.empty())
        return;
    entries.erase(name);
    QFile::remove(QDir(imagesFolder()).filePath(QString::fromStdString(name)));
}

void DownloadCache::downloadToFile(const std::string &url, const std::string &content)
{
    Runner::runInThreadPool([cache = instance(), url, content] {
        const std::string name = fileNameOf(url);
        const QString path = QDir(imagesFolder()).filePath(QString::fromStdString(name));
        if (name.empty() || QFileInfo::exists(path))
            return; // the first stored copy of a file name stays
        writeWhole(path, content);
    });
}

} // namespace Util::Net
