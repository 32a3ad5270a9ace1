// A fetch-queue writer for tests: collects an object's plain bytes, counts resets and closes, and
// can refuse its first closes.
#pragma once

#include "QueueDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace fetchrelay::downloader {

// Tests read the public fields without the mutex, so they first wait in waitClosed until the
// fetching thread has closed the object.
class CollectingWriter final : public DownloadWriter
{
public:
    Error Close() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Refused closes count too: with failCloses at 1, the successful close is the second, so a
        // test waits for waitClosed(2).
        ++closes;
        m_changed.notify_all();
        if (failCloses > 0) {
            --failCloses;
            return Error("chunk size mismatch");
        }
        return {};
    }
    void Reset() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++resets;
        // A repeated attempt starts from nothing, so the bytes of a failed one do not remain.
        bytes.clear();
    }
    Error Write(const char *data, std::size_t len) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_LE(len, kReadPiece);
        bytes.append(data, len);
        return {};
    }
    bool waitClosed(int count = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is tested before sleeping, so an earlier close is not missed; the result is
        // false after 60 seconds without enough closes.
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return closes >= count; });
    }

    std::string bytes;
    int resets = 0;
    int closes = 0;
    int failCloses = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace fetchrelay::downloader
