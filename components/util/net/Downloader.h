// The small file downloader of icons, pictures and background videos, and its cache of bytes
// backed by the images folder.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Util::Net {

// Writes `content` to `path` through a temporary file beside it, which replaces the file only once
// every byte is written: false, with an older file kept and nothing partial left, when it cannot
// be written. Callable from any thread.
bool writeWhole(const QString &path, const std::string &content);
// Tests: while set, a writeWhole of a path that `fails` accepts stops after half its content, as
// on a full disk, and fails. An empty function restores the real writes. Any thread.
void setWriteWholeFault(std::function<bool(const QString &path)> fails);

// Created with new and connected by its user; download() answers once with finishSig on the GUI
// thread and then deletes the downloader.
class Downloader : public QObject
{
    Q_OBJECT

public:
    Downloader();

    // Looks into the cache, else fetches the URL on the thread pool (the HTTP layer's download
    // with its long time-out when `isLargeFile`, a plain GET otherwise). Call on the GUI thread.
    void download(const std::string &url, bool isLargeFile);

    // Fetches the URL on the calling thread into `localPath`, through a temporary file beside
    // it that replaces the file only once complete. False, with an older file kept and nothing
    // partial left, when the request fails, the status is no success (200 to 300) or the file
    // cannot be written. Does not touch or delete the downloader.
    bool downloadFile(const std::string &url, const QString &localPath);

signals:
    // `success` when bytes were found or fetched with a success status; `out_content` holds them
    // or the error reply's body.
    void finishSig(bool success, std::string url, std::string out_content);
};

// The process-wide cache: bytes by URL or by file name, loaded from the images folder on a miss.
// Nothing is ever evicted.
class DownloadCache
{
public:
    static std::shared_ptr<DownloadCache> instance();

    // The bytes of the URL itself, else of its file name (loaded from the images folder when
    // present there, compared with case).
    bool find(const std::string &url, std::string &content);
    // Stores `content` in the images folder under the URL's file name, on the thread pool,
    // unless a file of that name exists. Failures are silent.
    void downloadToFile(const std::string &url, const std::string &content);
    // Forgets the bytes of the URL and of its file name and deletes that file of the images
    // folder, so that the next find() misses.
    void remove(const std::string &url);

private:
    // Loads one file of the images folder into the table; called with the mutex held.
    void loadImageFromFile(const std::string &fileName);

    std::map<std::string, std::string> entries;
    std::mutex mutex;
};

} // namespace Util::Net
