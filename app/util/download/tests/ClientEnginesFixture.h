// The client's download engines in a test: aria2c (and a copy of the downloader program, when
// one is given) in a program folder of stand-ins, and the client's engine factory installed, as
// the client ships and installs them; both undone when the object goes.
#pragma once

#include "ClientDownloaderFactory.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <memory>

class ClientEnginesFixture
{
public:
    ClientEnginesFixture() = default;
    ClientEnginesFixture(const ClientEnginesFixture &) = delete;
    ClientEnginesFixture &operator=(const ClientEnginesFixture &) = delete;
    ~ClientEnginesFixture()
    {
        DownloaderFactory::install(nullptr);
        ProgramFolder::setForTests(QString());
    }

    // Fills `folder` and installs the factory; false when aria2c or the copy is missing.
    bool install(const QString &folder, const QString &fetchrelay = QString())
    {
        const QString aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
        if (aria2c.isEmpty() || !QDir().mkpath(folder)
            || !QFile::link(aria2c, folder + QStringLiteral("/aria2c")))
            return false;
        if (!fetchrelay.isEmpty()
            && !QFile::copy(fetchrelay, folder + QStringLiteral("/fetchrelay")))
            return false;
        ProgramFolder::setForTests(folder);
        DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>());
        return true;
    }
};
