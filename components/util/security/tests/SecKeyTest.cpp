/*
 * Creates key files with SecKey and reads them back with the downloader's own Load and Verify, so
 * that both sides are held to one file format and one signature format. The fixture gives each
 * test a private data home, where the secret box keeps its key, and a private download folder,
 * whose hidden .dlstorage/seckeys holds the key files. Which of the two schemes a file gets
 * depends on whether the secret box can be used, unless the caller names one. SecKey takes its
 * clock from the fixture, which makes the age limit of the sweep testable to the millisecond.
 */
#include "TestLog.h"
#include "security/SecKey.h"
#include "utils/seckey/SecKey.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sodium.h>
#include <sys/stat.h>

namespace {

// 64 hex digits give 32 raw bytes. SecKey is given the raw bytes, while load() passes the same key
// to the downloader as hex text.
const QByteArray kMasterKey
    = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210");

class SecKeyTest : public ::testing::Test
{
protected:
    // The secret box keeps its key under XDG_DATA_HOME: each test gets its own.
    void SetUp() override
    {
        // Has to succeed before the tests call libsodium directly, as the signature test does.
        ASSERT_GE(sodium_init(), 0);
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_previousDataHome); }

    // Makes the secret box of data home `home` unavailable: its key folder is a regular file.
    static void blockSecretBox(const QString &home)
    {
        ASSERT_TRUE(QDir().mkpath(home + "/ZorvaGames"));
        // Opening for writing creates the file. With a regular file in the place of the folder, no
        // key can be stored or found below it.
        QFile blocker(home + "/ZorvaGames/keys");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    QString downloadFolder() const { return m_download.path() + QStringLiteral("/game"); }
    QString keyFolder() const { return downloadFolder() + QStringLiteral("/.dlstorage/seckeys"); }

    static fetchrelay::seckey::LoadResult load(const QString &path)
    {
        return fetchrelay::seckey::Load(path.toStdString(), kMasterKey.toHex().toStdString());
    }

    // A file that cannot be opened reads as empty, so a comparison with expected content fails
    // instead of stopping the test.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeAll(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Fixed when the fixture is built, so the ages set in the sweep test stay exact however long
    // the test takes. It is declared before m_secKey, whose clock reads it.
    qint64 m_now = QDateTime::currentMSecsSinceEpoch();
    SecKey m_secKey{kMasterKey, [this] { return m_now; }};
    QTemporaryDir m_dataHome;
    QTemporaryDir m_download;

private:
    QByteArray m_previousDataHome;
};

// The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
// gives -1, which equals no mode.
int modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &text : list)
        out.push_back(text.toStdString());
    return out;
}

} // namespace

TEST_F(SecKeyTest, BothSchemesAreReadBackAndVerifiedByTheDownloader)
{
    struct Case
    {
        const char *name;
        bool blockBox;
        int expectedScheme;
    };
    const Case cases[] = {{"secret-box-available", false, 1}, {"secret-box-blocked", true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        // m_secKey is older than this data home and serves both rows, so the rows pass only if the
        // variable is looked up when a key file is made, not when SecKey is constructed.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        if (c.blockBox)
            blockSecretBox(home.path());

        const KeyFileResult key = m_secKey.createKeyFile(downloadFolder());
        ASSERT_TRUE(key.ok);
        EXPECT_EQ(key.secretKey.size(), 64);
        EXPECT_EQ(QFileInfo(key.path).absolutePath(), keyFolder());
        EXPECT_TRUE(key.path.endsWith(".bin"));
        // The path travels as Base64 of its UTF-8 bytes, which keeps blanks and non-ASCII letters
        // out of the command line.
        EXPECT_EQ(key.pathArgument,
                  "--secKeyPath:" + QString::fromLatin1(key.path.toUtf8().toBase64()));

        const QByteArray file = readAll(key.path);
        // The first six bytes are the letters FMSK, a byte of value 1 and the scheme byte at index
        // 5, the one that the next test changes.
        EXPECT_EQ(file.left(6), QByteArray("FMSK") + char(1) + char(c.expectedScheme));
        if (c.expectedScheme == 2) {
            EXPECT_EQ(file.size(), 78);
        }

        const auto loaded = load(key.path);
        ASSERT_FALSE(loaded.err) << loaded.err.text();
        EXPECT_EQ(loaded.scheme, c.expectedScheme);
        EXPECT_EQ(QByteArray::fromStdString(loaded.privateKey), key.secretKey);

        // The argument with the key path is among the signed tokens, so the signature also covers
        // which key file the downloader is told to read.
        const QStringList args{"--gameid:7", "--contentid:8", key.pathArgument};
        const QStringList signedArgs
            = QStringList(args) << SecKey::signTokens(key.secretKey, args);
        // Verify returns an error value, so false means that the signature was accepted.
        EXPECT_FALSE(fetchrelay::seckey::Verify(loaded.publicKey, toStd(signedArgs)));
    }
}

TEST_F(SecKeyTest, ChangedSchemeByteMakesTheFileUnreadable)
{
    // The scheme is forced here, so both formats are made without blocking the secret box. The
    // file is loaded once unchanged, which shows that the later failure comes from the changed
    // byte alone.
    for (int scheme : {1, 2}) {
        SCOPED_TRACE(scheme);
        const KeyFileResult key
            = m_secKey.createKeyFile(downloadFolder(), SecKey::Scheme(scheme));
        ASSERT_TRUE(key.ok);
        ASSERT_FALSE(load(key.path).err);
        QByteArray file = readAll(key.path);
        // Swaps the two schemes: 3 - 1 is 2 and 3 - 2 is 1. The byte stays a known scheme, so
        // refusing unknown values would not be enough to pass.
        file[5] = char(3 - scheme);
        writeAll(key.path, file);
        EXPECT_TRUE(bool(load(key.path).err));
    }
}

TEST_F(SecKeyTest, FilesAreTheOwnersOnly)
{
    const KeyFileResult key = m_secKey.createKeyFile(downloadFolder());
    ASSERT_TRUE(key.ok);
    EXPECT_EQ(modeOf(key.path), 0600);
    EXPECT_EQ(modeOf(keyFolder()), 0700);
}

TEST_F(SecKeyTest, FailuresGiveNoFileAndTheirLogLine)
{
    TestLog log;
    const KeyFileResult key = m_secKey.createKeyFile(QString());
    EXPECT_FALSE(key.ok);
    EXPECT_TRUE(key.path.isEmpty() && key.pathArgument.isEmpty() && key.secretKey.isEmpty());
    EXPECT_EQ(log.count("error|[seckey] create seckeys dir failed under: "), 1);
    // An empty download folder must not be taken for the current one, where a relative .dlstorage
    // would otherwise appear.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(".dlstorage")));

    // One byte less and one more than the 64 of an Ed25519 secret key. signTokens reports the
    // length and returns an empty text instead of handing libsodium a buffer of the wrong size.
    for (int length : {63, 65}) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(SecKey::signTokens(QByteArray(length, 'k'), {"a"}).isEmpty());
        EXPECT_EQ(log.count(QStringLiteral("error|[seckey] signTokens precondition failed: "
                                           "sodiumReady=true, skLen=%1(want 64)")
                                .arg(length)),
                  1);
    }
}

TEST_F(SecKeyTest, SignatureCoversTheTokensJoinedByLineFeeds)
{
    const KeyFileResult key = m_secKey.createKeyFile(downloadFolder());
    ASSERT_TRUE(key.ok);
    const QString signature = SecKey::signTokens(key.secretKey, {"a", "b"});
    ASSERT_TRUE(signature.startsWith("--sig:"));
    // "--sig:" has 6 characters, and 64 signature bytes make 88 Base64 characters: 22 groups of
    // four, padding included.
    EXPECT_EQ(signature.size(), 6 + 88);
    const QByteArray raw = QByteArray::fromBase64(signature.mid(6).toLatin1());
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    // An Ed25519 secret key in libsodium's form carries its public key, so the signature can be
    // checked without reading the key file.
    crypto_sign_ed25519_sk_to_pk(publicKey,
                                 reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
    const QByteArray message("a\nb");
    EXPECT_EQ(crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(raw.constData()),
                                          reinterpret_cast<const unsigned char *>(message.constData()),
                                          std::size_t(message.size()), publicKey),
              0);
}

TEST_F(SecKeyTest, SweepDeletesOnlyOldKeyFilesOfTheFolder)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder() + "/sub"));
    const qint64 day = 24LL * 60 * 60 * 1000;
    struct File
    {
        const char *name;
        qint64 ageMs;
        bool survives;
    };
    // The limit is strict: a file aged exactly 86400000 ms stays and one a millisecond older goes.
    // Files in subfolders and files without the .bin ending stay at twice that age.
    const File files[] = {
        {"exactly-a-day.bin", day, true},       {"a-day-and-1ms.bin", day + 1, false},
        {"kept.bin", day + 1, true},            {"sub/old.bin", 2 * day, true},
        {"old-but-no-key.txt", 2 * day, true},  {"fresh.bin", 0, true},
    };
    for (const File &f : files) {
        const QString path = keyFolder() + '/' + f.name;
        writeAll(path, "x");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // setFileTime needs an open file, and it comes after the content is written because
        // writing would set the time to the present again.
        ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(m_now - f.ageMs),
                                     QFileDevice::FileModificationTime));
    }

    // The second argument names the key file in use. It is as old as the one that is deleted, so
    // just this exemption saves it.
    m_secKey.sweepOrphans(downloadFolder(), keyFolder() + "/kept.bin");

    for (const File &f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(QFileInfo::exists(keyFolder() + '/' + f.name), f.survives);
    }
}

TEST_F(SecKeyTest, RemoveDeletesTheFileAndIgnoresMissingOnes)
{
    TestLog log;
    const KeyFileResult key = m_secKey.createKeyFile(downloadFolder());
    ASSERT_TRUE(key.ok);
    SecKey::removeKeyFile(key.path);
    EXPECT_FALSE(QFileInfo::exists(key.path));
    SecKey::removeKeyFile(key.path);
    // Neither a path that is already gone nor an empty one may leave a log line, so callers can
    // remove without checking first.
    SecKey::removeKeyFile(QString());
    EXPECT_EQ(log.count("[seckey] remove"), 0);
}
