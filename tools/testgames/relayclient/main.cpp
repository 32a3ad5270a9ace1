// relayclient: plays the platform client towards one downloader by hand.
//
//   relayclient <downloader program> [--scheme:0|1|2] [--no-heartbeat] [--gameid:N]
//               [--contentid:N] [--path:FOLDER] [--env:NAME] [--targetVersion:V]
//               [--originVersion:V]
//
// Starts the program with signed arguments, prints every message as "[id][code][data]" and
// sends each line typed on standard input ("<content id> <command> [data]") as frames.
#include "RelayClient.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <thread>

using namespace relayclient;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: relayclient <downloader program> [--option:value ...]\n");
        return 2;
    }
    const QString program = args.takeFirst();
    RelayClient client;
    LaunchOptions options;
    for (const QString &arg : args) {
        const QString value = arg.section(':', 1);
        if (arg == QLatin1String("--no-heartbeat"))
            client.setAnswerHeartbeats(false);
        else if (arg.startsWith(QLatin1String("--scheme:")))
            options.keyScheme = value.toInt();
        else if (arg.startsWith(QLatin1String("--gameid:")))
            options.gameId = value.toLongLong();
        else if (arg.startsWith(QLatin1String("--contentid:")))
            options.contentId = value.toLongLong();
        else if (arg.startsWith(QLatin1String("--path:")))
            options.path = value;
        else if (arg.startsWith(QLatin1String("--env:")))
            options.env = value;
        else if (arg.startsWith(QLatin1String("--targetVersion:")))
            options.targetVersion = value;
        else if (arg.startsWith(QLatin1String("--originVersion:")))
            options.originVersion = value;
    }
    std::printf("pub port %d, sub port %d\n", client.pubPort(), client.subPort());
    std::fflush(stdout);

    std::unique_ptr<QProcess> downloader = client.start(program, client.signedArguments(options));
    if (!downloader) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return 1;
    }
    std::thread([&client] {
        std::string line;
        while (std::getline(std::cin, line)) {
            Frames frames;
            for (const QString &part : QString::fromStdString(line).split(' ', Qt::SkipEmptyParts))
                frames.push_back(part.toStdString());
            if (!frames.empty())
                client.send(frames);
        }
    }).detach();

    std::size_t printed = 0;
    while (!downloader->waitForFinished(100)) {
        const std::vector<Message> messages = client.messages();
        for (; printed < messages.size(); ++printed) {
            const Frames &f = messages[printed].frames;
            for (const std::string &frame : f)
                std::printf("[%s]", frame.c_str());
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    std::printf("exit code %d\n", downloader->exitCode());
    return 0;
}
