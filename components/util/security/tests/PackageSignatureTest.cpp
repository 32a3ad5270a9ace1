// The update packages' signature check: the exact bytes, the key file of the setting, and
// refusals for everything else.
#include "security/PackageSignature.h"
#include "QtPrinters.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test signs with a key pair made in its own SetUp, so no key material lies in the sources.
// sign() makes the detached signature that the release side would supply, and verify() hands an
// open descriptor to the code under test.
class PackageSignatureTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        // sodium_init returns 0 the first time, 1 when the library is already initialised and -1
        // on failure, so a later test in the same process still passes here. It must come before
        // the key pair is made.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_public, m_secret);
    }

    QByteArray publicKey() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_public), sizeof m_public);
    }
    QByteArray sign(const QByteArray &bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        // The null argument drops the length output: a detached Ed25519 signature has the fixed
        // size crypto_sign_BYTES, which is 64.
        crypto_sign_detached(signature, nullptr,
                             reinterpret_cast<const unsigned char *>(bytes.constData()),
                             size_t(bytes.size()), m_secret);
        return QByteArray(reinterpret_cast<const char *>(signature), sizeof signature);
    }

    // The outcome of checking the file at `file` against `signature` with `key`.
    bool verify(const QString &file, const QByteArray &signature, const QByteArray &key,
                QString *reason) const
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
        // compile in a method that returns bool.
        EXPECT_GE(fd, 0) << file.toStdString();
        const bool verified = PackageSignature::verifyFile(fd, signature, key, reason);
        ::close(fd);
        return verified;
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

TEST_F(PackageSignatureTest, OnlyTheSignatureOfTheExactBytesWithTheKeyPasses)
{
    // The script has 17 bytes, so the package has 17000.
    const QByteArray package = QByteArray("#!/bin/sh\nexit 0\n").repeated(1000);
    const QString file = writeFile("package", package);
    QByteArray flipped = sign(package);
    // One flipped bit leaves the length at 64, so the refusal has to come from the cryptographic
    // check and not from the length check. The key below is changed in the same manner and stays
    // 32 bytes long.
    flipped[10] = char(flipped[10] ^ 1);
    QByteArray otherKey = publicKey();
    otherKey[0] = char(otherKey[0] ^ 1);
    struct Case
    {
        const char *name;
        QByteArray signature;
        QByteArray key;
        bool verified;
        QString reason;
    };
    // Wrong lengths get a reason of their own, told apart from a signature that has the right size
    // but does not match. An accepted package must leave the reason empty.
    const Case cases[] = {
        {"good", sign(package), publicKey(), true, {}},
        {"over other bytes", sign(package + "x"), publicKey(), false,
         "the signature does not match the package"},
        {"one bit changed", flipped, publicKey(), false,
         "the signature does not match the package"},
        {"another key", sign(package), otherKey, false, "the signature does not match the package"},
        {"short signature", sign(package).left(63), publicKey(), false,
         "the signature has 63 bytes instead of 64"},
        {"no signature (an empty reply)",
         {},
         publicKey(),
         false,
         "the signature has 0 bytes instead of 64"},
        {"short key", sign(package), publicKey().left(31), false, "the public key is not 32 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_EQ(verify(file, c.signature, c.key, &reason), c.verified);
        EXPECT_EQ(reason, c.reason);
    }
}

// The descriptor arrives with its offset in the middle of the file. A check that read on from
// there would see "def" and accept a signature over half the package.
TEST_F(PackageSignatureTest, TheWholeFileIsCheckedWhateverItsPosition)
{
    const QString file = writeFile("package", "abcdef");
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 3, SEEK_SET), 3);
    EXPECT_TRUE(PackageSignature::verifyFile(fd, sign("abcdef"), publicKey(), nullptr));
    // This second call uses the descriptor after the first has read it, so it also shows that the
    // position left behind by one check does not decide the next.
    EXPECT_FALSE(PackageSignature::verifyFile(fd, sign("def"), publicKey(), nullptr));
    ::close(fd);

    // An empty file is a valid message of zero bytes: its own signature passes, and one made over
    // "a" does not.
    const QString empty = writeFile("empty", {});
    EXPECT_TRUE(verify(empty, sign({}), publicKey(), nullptr));
    EXPECT_FALSE(verify(empty, sign("a"), publicKey(), nullptr));
}

TEST_F(PackageSignatureTest, OnlyARegularFileIsChecked)
{
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    QString reason;
    // Opening a folder with O_RDONLY succeeds on Linux, so the descriptor is valid and the refusal
    // has to come from verifyFile itself.
    EXPECT_FALSE(verify(path("folder"), sign({}), publicKey(), &reason));
    EXPECT_EQ(reason, "the package is not a regular file");
}

// verifyPackage takes no key argument: it looks up the setting, reads the file named there and
// decodes it. Each failure on that path has its own reason, which names the key file where there
// is one.
TEST_F(PackageSignatureTest, TheKeyComesFromTheFileTheSettingNames)
{
    const QByteArray package = "package bytes";
    const QString file = writeFile("package", package);
    const QByteArray base64 = publicKey().toBase64();
    struct Case
    {
        const char *name;
        const char *keyFile; // null: the setting names no file
        QByteArray content;  // written when not null
        bool verified;
        QString reason; // %1: the key file
    };
    // The length of the text cannot tell a good key from a bad one: 31, 32 and 33 bytes all become
    // 44 Base64 characters, and so does the row of 40 characters with "!!!!" after them. The
    // decoded size and the characters themselves have to be checked. Blanks and line ends around
    // the key are allowed, but not a second key after a line feed.
    const Case cases[] = {
        {"the key with a line end", "key.pub", base64 + "\n", true, {}},
        {"the key with blanks around it", "key.pub", " \t" + base64 + " \r\n", true, {}},
        {"no setting", nullptr, {}, false, "no public key file is set"},
        {"no file", "missing.pub", QByteArray(), false,
         "public key file %1 cannot be read: No such file or directory"},
        {"31 bytes", "key.pub", publicKey().left(31).toBase64(), false,
         "public key file %1 does not hold Base64 of 32 bytes"},
        {"33 bytes", "key.pub", (publicKey() + "x").toBase64(), false,
         "public key file %1 does not hold Base64 of 32 bytes"},
        {"not Base64", "key.pub", base64.left(40) + "!!!!", false,
         "public key file %1 does not hold Base64 of 32 bytes"},
        {"the key twice", "key.pub", base64 + "\n" + base64, false,
         "public key file %1 does not hold Base64 of 32 bytes"},
        {"raw key bytes", "key.pub", publicKey(), false,
         "public key file %1 does not hold Base64 of 32 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share the name key.pub, so the file of the row before is deleted first. Otherwise a
        // row that writes nothing would run with a good key still on the disk.
        QFile::remove(path("key.pub"));
        const QString keyFile = c.keyFile ? path(c.keyFile) : QString();
        // Null and empty differ here: a null content means that no file is written, which is how
        // the missing.pub row gets its "No such file or directory".
        if (!c.content.isNull())
            writeFile(c.keyFile, c.content);
        ServiceSettings::setValue(PackageSignature::publicKeyFileSetting(), keyFile);

        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        QString reason;
        EXPECT_EQ(PackageSignature::verifyPackage(fd, sign(package), &reason), c.verified);
        ::close(fd);
        // arg() is called just for reasons that hold %1, since QString::arg prints a warning when
        // there is no place marker to replace.
        EXPECT_EQ(reason, c.reason.contains("%1") ? c.reason.arg(keyFile) : c.reason);
    }
}

// The suffix belongs to the path, so ".sig" goes in front of a query or fragment: p.exe?token=…
// becomes p.exe.sig?token=…, and the token still reaches the server unchanged.
TEST(PackageSignatureUrl, TheSignatureSitsBesideThePackage)
{
    const struct
    {
        const char *package;
        const char *signature;
    } cases[] = {
        {"https://cdn.example/client/Setup-1.2.exe",
         "https://cdn.example/client/Setup-1.2.exe.sig"},
        {"https://cdn.example/p.exe?token=a%2Fb&x=1",
         "https://cdn.example/p.exe.sig?token=a%2Fb&x=1"},
        {"https://cdn.example/a%20b%2Fc.exe", "https://cdn.example/a%20b%2Fc.exe.sig"},
        {"https://cdn.example/p.exe#part", "https://cdn.example/p.exe.sig#part"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.package);
        // FullyEncoded keeps the percent escapes in the compared text. A %2F that had been decoded
        // to a slash on the way would name another path, and this comparison shows it.
        EXPECT_EQ(PackageSignature::signatureUrl(QUrl(c.package)).toString(QUrl::FullyEncoded),
                  QString(c.signature));
    }
}

} // namespace
