/*
 * Checks how a download URL gets its two signing keys: key2 is the expiry time in hex and key1 is
 * an MD5 over the secret, the decoded path and that same expiry. The first tests call signUrl
 * directly with a fixed time, so that the digest can be worked out again independently. The last
 * goes through AriaDownloader, which decides by game id whether to sign and supplies the
 * configured secret and its own clock.
 */
#include "AriaUrlSigning.h"
#include "AriaDownloader.h"
#include "AriaFileTask.h"
#include "ServiceSettings.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QUrlQuery>

#include <cstdlib>
#include <ctime>

namespace {

const QString kKey = QStringLiteral("Zr5JUHVwLTqQO1FKWVdVifC5oV");
constexpr qint64 kNow = 1766000000; // a fixed instant, seconds since the epoch

AriaFileTask taskFor(const char *url)
{
    AriaFileTask task;
    task.url = url;
    return task;
}

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

TEST(AriaUrlSigningTest, AppendsKeysToTheQueryAndDigestsTheDecodedPath)
{
    // 43200 seconds are 12 hours. For kNow this gives 1766043200, written as 6943ae40 in
    // lower-case hex; the digest covers this text, not the number.
    const QString expiry = QString::number(kNow + 43200, 16);
    struct Case
    {
        const char *name;
        const char *url;
        QString prefix;      // the URL as sent, before the keys
        QString decodedPath; // what the digest covers
    };
    // The keys follow "?" when the URL has no query and "&" when it has one. The digest leaves out
    // scheme, host, port and query, and takes the path unescaped, so "my%20file.bin" is digested
    // as "my file.bin" but sent as it was.
    const Case cases[] = {
        {"no-query", "http://cdn.test/g/49/a.bin", "http://cdn.test/g/49/a.bin?", "/g/49/a.bin"},
        {"with-query", "https://cdn.test:8443/g/b.pak?v=3", "https://cdn.test:8443/g/b.pak?v=3&",
         "/g/b.pak"},
        {"escaped-space", "http://cdn.test/g/my%20file.bin", "http://cdn.test/g/my%20file.bin?",
         "/g/my file.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString signedUrl = AriaUrlSigning::signUrl(kKey, taskFor(c.url), kNow);
        ASSERT_TRUE(signedUrl.startsWith(c.prefix)) << signedUrl.toStdString();
        const QString keys = signedUrl.mid(c.prefix.size());
        EXPECT_EQ(
            keys,
            QStringLiteral("key1=%1&key2=%2").arg(md5Hex(kKey + c.decodedPath + expiry), expiry));
    }
}

TEST(AriaUrlSigningTest, ExpiryFollowsTheClockWhateverTheTimeZone)
{
    const AriaFileTask task = taskFor("http://cdn.test/g/a.bin");
    // Reads the expiry back out of the finished URL as a number, so that two results can be
    // compared in seconds.
    const auto key2 = [&](qint64 now) {
        return QUrlQuery(QUrl(AriaUrlSigning::signUrl(kKey, task, now)))
            .queryItemValue(QStringLiteral("key2"))
            .toLongLong(nullptr, 16);
    };
    const qint64 first = key2(kNow);
    EXPECT_EQ(first, kNow + 43200);
    EXPECT_EQ(key2(kNow + 1), first + 1);

    const char *savedZone = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string saved = savedZone ? savedZone : "";
    for (const char *zone : {"Asia/Shanghai", "America/Los_Angeles", "UTC"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ. The check after it does not abort the test on
        // failure, so the old zone is always put back below.
        tzset();
        EXPECT_EQ(key2(kNow), first);
    }
    if (savedZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(AriaUrlSigningTest, OnlyGame49IsSignedWithTheConfiguredKeyAndTheEnginesClock)
{
    AriaFileTask task = taskFor("http://cdn.test/g/a.bin?x=1");
    for (const int gameId : {7, 38, 52}) {
        AriaDownloader engine({}, 20000);
        engine.setGameId(gameId);
        EXPECT_EQ(engine.signedUrl(task), QString::fromUtf8(task.url)) << gameId;
    }
    AriaDownloader engine({}, 20000);
    engine.setGameId(49);
    // Freezes the engine's time at kNow; with the real clock the two URLs compared below would
    // carry different expiries.
    engine.setClock([] { return kNow; });
    EXPECT_EQ(engine.signedUrl(task),
              AriaUrlSigning::signUrl(ServiceSettings::text(QStringLiteral("secret/cdnSignKey")),
                                      task, kNow));
    // The comparison above reads the same setting on both sides and would hold for any value, so
    // the length of the configured key is checked separately.
    EXPECT_EQ(ServiceSettings::text(QStringLiteral("secret/cdnSignKey")).size(), 26);
}
