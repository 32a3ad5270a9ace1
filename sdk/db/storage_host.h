// What the storage layer needs of the core above it, installed by the core at start: the
// database thread, the UI thread and the data folder. Without a host every storage operation
// fails at once and the data folder is empty.
#pragma once

#include <functional>
#include <string>

class StorageHost
{
public:
    virtual ~StorageHost() = default;
    // Runs `operation` on the database thread and waits for it; false at once, without
    // waiting, when that thread does not run.
    virtual bool RunOnDbThread(std::function<bool()> operation) = 0;
    // Runs `task` later on the game's UI thread; false (dropped) when there is none.
    virtual bool PostToUiThread(std::function<void()> task) = 0;
    // The library's data folder (UTF-8, ending with a separator).
    virtual std::string DataPath() = 0;
};

// The host stays installed until another (or null) is installed; it must outlive its use.
void InstallStorageHost(StorageHost *host);
StorageHost *CurrentStorageHost();
