#include "ChannelGame.h"
#include "LauncherFixture.h"

#include "KivIPCMessage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>


// The launcher's window on the main channel: its instance, its sends and its answers.
class LauncherChannel : public LauncherFixture
{
protected:
    void TearDown() override { kivipc::ServerStop(); }

    // The pid the last launcher run logged.
    qint64 launcherPid() const
    {
        const auto match = QRegularExpression(QStringLiteral("launcher startup, pid=(\\d+)"))
                               .match(QString::fromUtf8(launcherLog()));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
};

TEST_F(LauncherChannel, PingIsAnsweredWithItsTextAndWordsAndOtherMessagesAreNot)
{
    ChannelGame client({QStringLiteral("--hold-main")});
    ASSERT_TRUE(client.ready().contains(QStringLiteral("holdmain=0")));
    int index = -1;
    ASSERT_EQ(kivipc::RegisterClient("ZorvaGamesLauncher", &kivipc::ClientCallback, &index),
              kivipc::SS_OK);
    const QString target = QStringLiteral("ZorvaGamesLauncher %1 ").arg(index);

    struct Row
    {
        QString text; // the ping's text field, without a NUL when it fills the field
        QString answered;
    };
    const Row rows[] = {
        {QStringLiteral("ZorvaGamesLauncher"), QStringLiteral("ZorvaGamesLauncher")},
        {QString(256, QLatin1Char('k')), QString(255, QLatin1Char('k'))},
    };
    int sent = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.size());
        // A ticket reply first: the launcher's window handles its messages in order, so an
        // answer to it would arrive before the ping's.
        client.command(QStringLiteral("ticket-client ") + target + QStringLiteral("secret"));
        client.command(QStringLiteral("ping-client ") + target + QStringLiteral("7 -2 2147483647 ")
                       + row.text);
        const QString answer = client.waitForLine(QStringLiteral("main "));
        EXPECT_TRUE(answer.startsWith(QStringLiteral("main 10 length=268 ")))
            << answer.toStdString();
        EXPECT_TRUE(answer.endsWith(QStringLiteral(" text=") + row.answered
                                    + QStringLiteral(" words=7,-2,2147483647")))
            << answer.toStdString();
        // Printed before the ping was read.
        EXPECT_EQ(client.lines(QStringLiteral("sent ticket-client 0")).size(), ++sent);
    }
}

TEST_F(LauncherChannel, WithInstanceZeroHeldTheLauncherSendsFromInstanceOne)
{
    ChannelGame earlier({QStringLiteral("--main"), QStringLiteral("ZorvaGamesLauncher")});
    ASSERT_TRUE(earlier.ready().contains(QStringLiteral("main=0:0")));
    ChannelGame client({QStringLiteral("--hold-main")});
    ASSERT_TRUE(client.ready().contains(QStringLiteral("holdmain=0")));

    EXPECT_EQ(runLauncher({}), 0);
    // A send from the earlier launcher's window would be refused: the message names the sender.
    const QString message = client.waitForLine(QStringLiteral("main "));
    EXPECT_TRUE(message.contains(QStringLiteral("main 15 ")) && message.contains(QStringLiteral(" text=ZorvaGamesLauncher ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(" pid=%1 ").arg(launcherPid())))
        << message.toStdString();
}

TEST_F(LauncherChannel, WithEveryInstanceHeldNothingIsSent)
{
    ChannelGame earlier({QStringLiteral("--hold-clients"), QStringLiteral("ZorvaGamesLauncher")});
    const QString everyIndex = QStringLiteral("holdclients=%1").arg(kivipc::kMaxClientIndex + 1);
    ASSERT_TRUE(earlier.ready().contains(everyIndex));
    ChannelGame client({QStringLiteral("--hold-main")});
    ASSERT_TRUE(client.ready().contains(QStringLiteral("holdmain=0")));

    EXPECT_EQ(kivipc::RegisterClient("ZorvaGamesLauncher"), kivipc::SS_NO_FREE_INDEX);

    // The real launcher, whose registration is the first of its process, has no window to send
    // from.
    EXPECT_EQ(runLauncher({}), 0);
    // A later sender's message arrives after anything the launcher could have sent.
    ChannelGame probe({QStringLiteral("--main"), QStringLiteral("probe")});
    ASSERT_TRUE(probe.ready().contains(QStringLiteral("main=0:0")));
    probe.command(QStringLiteral("switch probe"));
    const QString first = client.waitForLine(QStringLiteral("main "));
    EXPECT_TRUE(first.contains(QStringLiteral(" text=probe "))) << first.toStdString();
}
