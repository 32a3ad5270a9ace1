// The receiver of one extraction's progress: the install workers implement it, the extraction
// callback calls it on the extracting thread.
#pragma once

#include <QString>

#include <atomic>

class ExtractHandler
{
public:
    virtual ~ExtractHandler() = default;

    // The bytes of the current archive unpacked so far.
    virtual void onProgress(quint64 completed) = 0;
    // The current archive's unpacked total, before its first byte is written.
    virtual void onTotalSize(quint64 total) = 0;
    // The full output path of the file about to be unpacked.
    virtual void onFile(const QString &path) = 0;

    // Set from any thread: the extraction ends at its next report or file with 0x80004004.
    std::atomic<bool> abortFlag{false};
};
