// A client in miniature for the job tests. It opens the job, starts one job member and one game
// through the starter, assigns the member, and writes their pids to <folder>/member and
// <folder>/game. Then "hold" waits until it is killed; "exit" closes the job and exits.
//
//   jobdriver <program to start> <folder> hold|exit
#include "ChildStarter.h"
#include "JobLayer.h"

#include <QSaveFile>

#include <unistd.h>

namespace {

bool writePid(const QString &file, qint64 pid)
{
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(QByteArray::number(pid)) > 0 && out.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode = argv[3];

    platform::Job &job = platform::Job::instance();
    job.init([](platform::Job::Event, const QString &) {});
    platform::LinuxChildStarter starter;
    {
        platform::StartRequest request{program, {QStringLiteral("600")}, {}, {}, false, true};
        const auto member = starter.start(request, nullptr);
        request.jobMember = false;
        const auto game = starter.start(request, nullptr);
        if (!member || !game || job.assignProcess(member->pid()) != 0
            || !writePid(folder + QStringLiteral("/member"), member->pid())
            || !writePid(folder + QStringLiteral("/game"), game->pid()))
            return 1;
        if (mode == "hold") {
            for (;;)
                ::pause();
        }
    }
    job.close();
    return mode == "exit" ? 0 : 2;
}
