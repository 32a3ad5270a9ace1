// The pieces the client's tests share: the application object with chosen arguments, and the
// local server's answer to the configuration check.
#pragma once

#include "KivApplication.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

class DevServer;
class LogCapture;

// A KivApplication with the client's attributes and names and the given arguments; one at a time.
class TestClient
{
public:
    explicit TestClient(const QStringList &arguments);
    ~TestClient();
    KivApplication &app() { return *m_app; }
    // Captures the log from here on (call it after initialize). The capture outlives the
    // application, whose worker thread and pool jobs may still log while it goes down.
    LogCapture &log();

private:
    std::unique_ptr<LogCapture> m_log;
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
    int m_argc = 0;
    std::unique_ptr<KivApplication> m_app;
};

// Starts the local server, points the settings at it and scripts the configuration call's
// answer (no forced update).
void startServerWithConfiguration(DevServer &server);
// Scripts that answer for the next configuration calls.
void scriptConfiguration(DevServer &server);
