// The storage layer's host for tests: the real database thread, the test's Qt event loop as the
// UI thread and a sandbox folder as the data folder; and a recorder of log lines.
#pragma once

#include "global_service.h"
#include "qlog.h"
#include "storage_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

class TestStorageHost : public StorageHost
{
public:
    explicit TestStorageHost(std::string folder)
        : m_folder(std::move(folder))
    {
        InstallStorageHost(this);
    }
    ~TestStorageHost() override { InstallStorageHost(nullptr); }

    bool RunOnDbThread(std::function<bool()> operation) override
    {
        return GlobalService::GetInstance().RunAndWait(GlobalService::kDb, operation);
    }
    bool PostToUiThread(std::function<void()> task) override
    {
        return QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                         Qt::QueuedConnection);
    }
    std::string DataPath() override { return m_folder; }
    void setDataPath(std::string folder) { m_folder = std::move(folder); }

private:
    std::string m_folder;
};

struct LoggedLine
{
    std::string text;
    bool onMainThread = false;
};

class LineRecorder
{
public:
    LineRecorder()
    {
        qbase::LogSetHook(&LineRecorder::Hook);
        qbase::LogSetLevel(16);
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
    }
    static std::vector<LoggedLine> taken()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return lines();
    }
    // Processes the UI thread's events until a line holding `text` arrived (false after 30 s).
    static bool waitFor(const std::string &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            for (const LoggedLine &line : taken()) {
                if (line.text.find(text) != std::string::npos)
                    return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

private:
    static void Hook(const char *line)
    {
        const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back({line, main});
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<LoggedLine> &lines()
    {
        static std::vector<LoggedLine> l;
        return l;
    }
};
