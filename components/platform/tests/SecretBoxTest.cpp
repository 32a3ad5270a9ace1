/*
 * Checks sealing and opening of small secrets with a key kept in a file. The first protect call
 * makes that file, and later calls or other objects on the same path use it again, so the file is
 * the state everything shares. Opening reports a failure as an empty result, with an optional
 * error code.
 */
#include "SecretBox.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::SecretBox;

namespace {

class SecretBoxTest : public SandboxTest
{
protected:
    // Sits below the sandbox root, so every test starts without a key file.
    SecretBox box{path(QStringLiteral("keys/user.key"))};
    const QByteArray secret = QByteArrayLiteral("{\"token\":\"abc\"}");
};

TEST_F(SecretBoxTest, ProtectedDataRoundTripsAndHidesThePlainText)
{
    const QByteArray blob = box.protect(secret);
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_FALSE(blob.contains(secret));
    EXPECT_NE(box.protect(secret), blob) << "every protection takes a fresh nonce";
    EXPECT_EQ(box.unprotect(blob), secret);
    // A new object on the same path can open the blob only by reading the stored key, which shows
    // that the key was kept on disk.
    EXPECT_EQ(SecretBox(box.keyFilePath()).unprotect(blob), secret);
}

TEST_F(SecretBoxTest, DamagedOrForeignDataGivesAnEmptyResult)
{
    const QByteArray blob = box.protect(secret);
    ASSERT_FALSE(blob.isEmpty());

    QByteArray flippedNonce = blob;
    // XOR with a non-zero mask always changes the byte, whatever random value it holds;
    // overwriting it with a constant might not.
    flippedNonce[0] = char(flippedNonce[0] ^ 0x01);
    QByteArray flippedCipher = blob;
    flippedCipher[blob.size() - 1] = char(flippedCipher[blob.size() - 1] ^ 0x80);
    // Another path means another key file with its own key, so this blob is well formed but sealed
    // differently.
    const QByteArray foreign = SecretBox(path(QStringLiteral("other/user.key"))).protect(secret);

    const struct
    {
        const char *name;
        QByteArray blob;
    } cases[] = {
        {"flipped-nonce-byte", flippedNonce},
        {"flipped-ciphertext-byte", flippedCipher},
        {"blob-from-another-key", foreign},
        {"truncated", blob.left(20)},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(box.unprotect(c.blob).isEmpty());
    }
}

TEST_F(SecretBoxTest, EntropyMustMatchToUnprotect)
{
    const QByteArray entropy(32, '\x5a');
    const QByteArray blob = box.protect(secret, entropy);
    ASSERT_FALSE(blob.isEmpty());
    // Starts at 99 so that the 0 checked below must have been written by the call.
    quint32 code = 99;
    EXPECT_EQ(box.unprotect(blob, entropy, &code), secret);
    EXPECT_EQ(code, 0u);

    // Entropy must match both ways: giving it for a blob sealed without it fails just as leaving
    // it out does.
    const QByteArray plainBlob = box.protect(secret);
    const struct {
        const char *name;
        QByteArray blob;
        QByteArray entropy;
    } cases[] = {
        {"other-entropy", blob, QByteArray(32, '\x5b')},
        {"no-entropy", blob, QByteArray()},
        {"entropy-on-a-plain-blob", plainBlob, entropy},
        {"damaged", blob.left(blob.size() - 1), entropy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        code = 0;
        EXPECT_TRUE(box.unprotect(c.blob, c.entropy, &code).isEmpty());
        EXPECT_EQ(code, SecretBox::kErrorInvalidData);
    }
    // Empty entropy counts as no entropy.
    EXPECT_EQ(box.unprotect(plainBlob, QByteArray()), secret);
}

TEST_F(SecretBoxTest, KeyFileIsPrivateToTheUser)
{
    // The key file exists only after the first protect, so this must run before the stat.
    ASSERT_FALSE(box.protect(secret).isEmpty());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(box.keyFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(box.keyFilePath()).size(), 32);
}

TEST_F(SecretBoxTest, ThreadsSealingForTheFirstTimeAgreeOnOneKey)
{
    constexpr int kThreads = 8;
    // A key can be made for the first time only once per folder, so each round takes a new folder
    // to get another chance at the race.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QString folder = path(QStringLiteral("keys%1").arg(round));
        std::vector<QByteArray> blobs(kThreads);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                // Spins until all eight threads have arrived, so that they reach the missing key
                // file at nearly the same moment.
                while (ready < kThreads) {
                }
                // Each thread writes only its own element of a vector sized beforehand, so no lock
                // is needed.
                blobs[i] = SecretBox(folder + QStringLiteral("/user.key")).protect(secret);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        const SecretBox box(folder + QStringLiteral("/user.key"));
        // Had two threads kept different keys, at least one blob would not open with the key left
        // in the file.
        for (const QByteArray &blob : blobs)
            EXPECT_EQ(box.unprotect(blob), secret);
        // Hidden entries are listed as well, so a leftover temporary file would show up even with
        // a leading dot.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"user.key"});
    }
}

TEST_F(SecretBoxTest, DamagedKeyFileFailsCleanly)
{
    writeFile(QStringLiteral("keys/user.key"), QByteArrayLiteral("short"));
    // The file holds 5 bytes, not the 32 of a key. It must not pass for a missing one, since a new
    // key would make earlier blobs unreadable.
    EXPECT_TRUE(box.protect(secret).isEmpty());
    EXPECT_TRUE(box.unprotect(QByteArray(64, 'x')).isEmpty());
}

TEST(SecretBoxCurrentUser, KeyLivesInTheUserDataFolder)
{
    EXPECT_EQ(SecretBox::forCurrentUser().keyFilePath(),
              qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZorvaGames/keys/user.key"));
}

} // namespace
