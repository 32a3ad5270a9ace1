// Set-up and shutdown of a program's logger: the client's and its companion programs'.
#pragma once

#include <QString>

#include <cstddef>

// Where a program logs and how its file rotates. The defaults are the client's.
struct SpdLogOptions
{
    // The log file; empty: the client's logs folder + "ZorvaGamesInstallerLog.txt". Its folder is
    // created with all missing parents.
    QString filePath;
    std::size_t maxFileSize = 20971520;
    std::size_t maxFiles = 3;
    // Warnings at once and everything every 3 s (the client); otherwise only at unInitSpdLog.
    bool flushPeriodically = true;
};

// Creates the logger "logger" and makes it the default: a coloured console sink and a rotating
// file sink (no rotation at opening), the common pattern with "\r\n", level info. When the file
// cannot be opened it says so on standard error and logs to the console only.
void initSpdLog(const SpdLogOptions &options = {});

// A companion program's log at `filePath`: 5 MiB a file, three older files, flushed at its end,
// or as the client's when `flushPeriodically` (a program that runs for the whole session).
void initCompanionSpdLog(const QString &filePath, bool flushPeriodically = false);

// Writes "last line" and flushes every logger; the logger stays usable.
void unInitSpdLog();

// Flushes every logger without the closing line (a program that ends right after starting
// another).
void flushSpdLog();
