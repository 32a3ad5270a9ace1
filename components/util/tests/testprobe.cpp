// A small program that the process tests start, as copies under names of their choosing.
//
//   testprobe                 prints "ready", then waits until its standard input closes
//   testprobe lock <file>     the same, holding flock(LOCK_EX) on <file> (created when missing)
//   testprobe kill-own-name   ends every other process of its own file name, prints "survived"
#include "ProcessUtil.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "kill-own-name") == 0) {
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        Util::killProcessesOfExecutable(QFileInfo(self).fileName(), 0, 0, false, true);
        std::puts("survived");
        return 0;
    }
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
