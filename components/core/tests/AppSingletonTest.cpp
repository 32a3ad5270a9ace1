/*
 * These tests check the single-instance role across real processes: each Probe starts the helper
 * program and reads the role it prints, which is compared with process ids. The probes share one
 * guard per user, so a test's outcome depends on which holders are still alive, and reading a
 * probe's line is what confirms that its role is settled before the next step. The last test holds
 * the role inside the test process instead, so that the destructor runs.
 */
#include "AppSingleton.h"
#include "AppIdentity.h"
#include "QtPrinters.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <stdlib.h>

namespace {

// A process that takes its single-instance role and keeps it until it is killed.
class Probe
{
public:
    explicit Probe(const QStringList &arguments = {})
    {
        m_process.start(QStringLiteral(ZG_SINGLETON_PROBE), arguments);
    }
    ~Probe()
    {
        // On Unix this is SIGKILL, so the probe runs no destructor. Waiting for its end keeps a
        // dying holder from affecting the next start.
        m_process.kill();
        m_process.waitForFinished();
    }
    // "primary <pid>" or "secondary <pid>".
    QString line()
    {
        // Waits up to 10 seconds for each piece of output. On a timeout or an early exit the loop
        // ends and the text is empty or partial, so the comparison fails instead of hanging.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // QProcess reports 0 once the process has ended, so read this before kill().
    qint64 pid() const { return m_process.processId(); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

TEST(ApplicationSingleton, KeyIsUrlSafeFortyThreeCharactersAndDiffersWithTheHomeFolder)
{
    platform::setApplicationNames();
    const QString first = ApplicationSingleton::uniqueKey();
    // 32 hash bytes are 256 bits; at 6 bits per character that takes 43 characters.
    EXPECT_EQ(first.size(), 43);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(first).hasMatch())
        << first.toStdString();
    EXPECT_EQ(ApplicationSingleton::uniqueKey(), first);

    // The environment belongs to the whole process and is inherited by probes, so the old value is
    // put back at the end.
    const QByteArray home = qgetenv("HOME");
    ::setenv("HOME", (home + "/other-user").constData(), 1);
    EXPECT_NE(ApplicationSingleton::uniqueKey(), first);
    ::setenv("HOME", home.constData(), 1);
}

TEST(ApplicationSingleton, TheFirstProcessIsPrimaryAndTheNextOnesKnowIt)
{
    Probe first;
    ASSERT_EQ(first.line(), QStringLiteral("primary %1").arg(first.pid()));
    Probe second;
    EXPECT_EQ(second.line(), QStringLiteral("secondary %1").arg(first.pid()));

    // The second probe is still running, but without "--take-over" it does not compete for the
    // free role.
    first.kill();
    Probe third;
    EXPECT_EQ(third.line(), QStringLiteral("primary %1").arg(third.pid()));
}

TEST(ApplicationSingleton, OfSimultaneousStartsExactlyOneIsPrimary)
{
    std::vector<std::unique_ptr<Probe>> probes;
    // All eight are started before any output is read, so that they really race.
    for (int i = 0; i < 8; ++i)
        probes.push_back(std::make_unique<Probe>());
    int primaries = 0;
    qint64 primaryPid = 0;
    QStringList lines;
    for (auto &probe : probes) {
        lines << probe->line();
        if (lines.last().startsWith(QLatin1String("primary"))) {
            ++primaries;
            primaryPid = probe->pid();
        }
    }
    ASSERT_EQ(primaries, 1) << lines.join(QLatin1Char('|')).toStdString();
    // A second pass is needed because a secondary's line may be read before the primary's pid is
    // known.
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("secondary"))) {
            EXPECT_EQ(line, QStringLiteral("secondary %1").arg(primaryPid));
        }
    }
}

TEST(ApplicationSingleton, ASecondaryTakesTheGuardOverOnceTheHolderIsGone)
{
    auto first = std::make_unique<Probe>();
    ASSERT_TRUE(first->line().startsWith(QLatin1String("primary")));
    Probe waiting({QStringLiteral("--take-over")});
    ASSERT_EQ(waiting.line(), QStringLiteral("secondary %1").arg(first->pid()));
    // Destroying the probe kills the holder; the next line() then blocks until a retry of the
    // waiting process succeeds.
    first.reset();
    EXPECT_EQ(waiting.line(), QStringLiteral("took over %1").arg(waiting.pid()));
    Probe later;
    EXPECT_EQ(later.line(), QStringLiteral("secondary %1").arg(waiting.pid()));
}

TEST(ApplicationSingleton, AnInstanceThatEndsGivesThePrimaryRoleToTheNext)
{
    // The probe sets the same names, which go into the key; without them the two processes would
    // look for different guards.
    platform::setApplicationNames();
    auto first = std::make_unique<ApplicationSingleton>();
    ASSERT_TRUE(first->isPrimary());
    first.reset();
    Probe next;
    EXPECT_EQ(next.line(), QStringLiteral("primary %1").arg(next.pid()));
}
