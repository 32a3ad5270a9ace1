/*
 * Surrounds the library fixture with what real downloads need: a program folder linking to the
 * aria2c found on the search path, the client's downloader factory and a served folder. TearDown
 * ends the base first, while factory and folder are still set, then clears both.
 */
#include "InstallAriaSupport.h"

#include "AbstractDownloader.h"
#include "ClientDownloaderFactory.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

void AriaServerTest::SetUp()
{
    LibraryTest::SetUp();
    qRegisterMetaType<ErrorCode::code>();
    const QString aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
    ASSERT_FALSE(aria2c.isEmpty());
    const QString programs = path(QStringLiteral("programs"));
    QDir().mkpath(programs);
    ASSERT_TRUE(QFile::link(aria2c, programs + QStringLiteral("/aria2c")));
    ProgramFolder::setForTests(programs);
    DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>());
    QDir().mkpath(path(QStringLiteral("served")));
    plain = server.servePlainFiles(path(QStringLiteral("served")));
}

void AriaServerTest::TearDown()
{
    LibraryTest::TearDown();
    DownloaderFactory::install(nullptr);
    ProgramFolder::setForTests(QString());
}
