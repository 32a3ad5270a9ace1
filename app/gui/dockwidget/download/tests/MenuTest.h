// The fixture of the menu tests: the dialog test support's client over the local platform
// server (web site and web API), a player signed in there, the library's brief list, the
// emulator game 202's entry and the tool app 208 loaded into the real models, and the web
// runtime for the interactive messages page.
#pragma once

#include "DevServer.h"
#include "DialogTest.h"
#include "ModelSources.h"
#include "QtPrinters.h"

#include <QByteArray>

#include <functional>
#include <memory>

class KivMenuDownloadItem;
class QCefContext;

class MenuTest : public DialogTest
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static const QByteArray kUnread;
    static const QByteArray kMarkRead;
    static const QByteArray kInteractive;

protected:
    void SetUp() override;
    void TearDown() override;

    // Waits for `done` while the event loop runs; false after 30 s.
    static bool waitUntil(const std::function<bool()> &done);
    // Lets every request of the pool end and delivers what it posted.
    static void settle();
    // An entry built as the list builds it, for the game's library record.
    static std::unique_ptr<KivMenuDownloadItem> newItem(int gameId, bool isToolApp = false);

    static std::unique_ptr<DevServer> server;

private:
    static std::unique_ptr<QCefContext> s_web;
    // The session's token and the request context come from the models.
    ModelSources sources;
};
