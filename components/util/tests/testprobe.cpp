// A small program that the process and self-update tests start, as copies under names of their
// choosing.
//
//   testprobe                 prints "ready", then waits until its standard input closes
//   testprobe lock <file>     the same, holding flock(LOCK_EX) on <file> (created when missing)
//   testprobe ignore-term     the same, ignoring SIGTERM
//   testprobe kill-own-name   ends every other process of its own file name, prints "survived"
//   testprobe upgrade <5 values>
//                             starts the prepared self-updater with the five values
//   testprobe setting <key>   prints "file=" the settings data file in use and "value=" the
//                             value of <key>, after what the lookup logged
//   testprobe qt-render create|exists|remove
//                             acts on the rendering marker above its own folder, prints the result
//   testprobe copy <from> <to>
//                             copies the folder <from> to <to>, prints the failure's code and text
//                             ("0 " when it succeeded)
//   ZorvaGamesUpdate ...      (a copy under the updater's name) writes its arguments and working
//                             folder as JSON to the file named by $ZG_RECORD_FILE
#include "AppIdentity.h"
#include "Directories.h"
#include "File.h"
#include "ProcessUtil.h"
#include "ServiceSettings.h"
#include "StartUpgradeManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int recordArguments(int argc, char **argv)
{
    QJsonArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QSaveFile record(qEnvironmentVariable("ZG_RECORD_FILE"));
    if (!record.open(QIODevice::WriteOnly))
        return 2;
    record.write(QJsonDocument(QJsonObject{{"arguments", arguments}, {"cwd", QDir::currentPath()}})
                     .toJson());
    return record.commit() ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() == QLatin1String("ZorvaGamesUpdate"))
        return recordArguments(argc, argv);

    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "upgrade") == 0 && argc == 7) {
        QCoreApplication app(argc, argv);
        platform::setApplicationNames();
        StartUpgradeManager::startUpgradeApp(argv[2], argv[3], argv[4], argv[5], argv[6]);
        return 3; // it returned: the updater did not start
    }
    if (std::strcmp(mode, "setting") == 0 && argc == 3) {
        const QString file = ServiceSettings::dataFilePath();
        const QString value = ServiceSettings::text(QString::fromLocal8Bit(argv[2]));
        std::printf("file=%s\nvalue=%s\n", qPrintable(file), qPrintable(value));
        return 0;
    }
    if (std::strcmp(mode, "qt-render") == 0 && argc == 3) {
        QCoreApplication app(argc, argv);
        const QByteArray action = argv[2];
        bool result = false;
        if (action == "create") {
            Util::File::createQtRenderFile();
            result = true;
        } else if (action == "exists") {
            result = Util::File::qtRenderFileExists();
        } else if (action == "remove") {
            result = Util::File::removeQtRenderFile();
        } else {
            return 2;
        }
        std::puts(result ? "true" : "false");
        return 0;
    }
    if (std::strcmp(mode, "copy") == 0 && argc == 4) {
        Util::FileErrorInfo error;
        Util::copyTree(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), false, true, {},
                       &error);
        std::printf("%d %s\n", int(error.code), qPrintable(error.text));
        return 0;
    }
    if (std::strcmp(mode, "kill-own-name") == 0) {
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        Util::killProcessesOfExecutable(QFileInfo(self).fileName(), 0, 0, false, true);
        std::puts("survived");
        return 0;
    }
    if (std::strcmp(mode, "ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    if (std::strcmp(mode, "lock") == 0) {
        const int fd = ::open(argv[2], O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
