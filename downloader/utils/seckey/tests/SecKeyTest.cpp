/*
 * Checks that what the client's SecKey class writes and signs is accepted by seckey::Load and
 * seckey::Verify, and that altered input is refused with the expected text. Key files are made in
 * the sandbox directory with the master key from the settings, then loaded as they are or after
 * single bytes were changed. The two refusal tests are tables of named cases, and SCOPED_TRACE
 * puts the name of the case into a failure message.
 */
#include "SecKey.h"
#include "security/SecKey.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "SecretBox.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace fetchrelay;

namespace {

std::string hex(const QByteArray &bytes)
{
    return bytes.toHex().toStdString();
}

class SecKeyTest : public SandboxTest
{
protected:
    // A key file written as the client writes it; its content, read back.
    QByteArray writtenKeyFile(int scheme, KeyFileResult *key = nullptr)
    {
        // The path and key pair in the result are what the tests compare with the loaded side.
        const KeyFileResult made
            = SecKey(masterKey).createKeyFile(path("game"), SecKey::Scheme(scheme));
        EXPECT_TRUE(made.ok);
        if (key)
            *key = made;
        QFile file(made.path);
        // A file that cannot be opened gives an empty array, which the content checks then report.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QByteArray masterKey = SecKey::settingsMasterKey();
};

TEST_F(SecKeyTest, ClientKeyFilesLoadToTheClientsKeyPair)
{
    ASSERT_EQ(masterKey.size(), 32) << "the shipped master key setting is 64 hex digits";
    for (int scheme : {1, 2}) {
        SCOPED_TRACE(scheme);
        KeyFileResult key;
        const QByteArray content = writtenKeyFile(scheme, &key);
        // Covers the 6 header bytes: magic, version 1 and the scheme.
        EXPECT_TRUE(content.startsWith(QByteArray("FMSK\x01") + char(scheme)));
        EXPECT_TRUE(key.path.startsWith(path("game/.dlstorage/seckeys/")));
        if (scheme == 2) {
            // 6 header bytes, a 24-byte nonce, the 32-byte seed and a 16-byte tag. The size of a
            // scheme-1 file depends on the data-protection layer, so it is not checked.
            EXPECT_EQ(content.size(), 78);
        }

        const seckey::LoadResult loaded = seckey::Load(key.path.toStdString(), hex(masterKey));
        ASSERT_FALSE(loaded.err) << loaded.err.text();
        EXPECT_EQ(loaded.scheme, scheme);
        EXPECT_EQ(QByteArray::fromStdString(loaded.privateKey), key.secretKey);
        // The second half of an Ed25519 private key in libsodium's layout is the public key.
        EXPECT_EQ(loaded.publicKey, loaded.privateKey.substr(32));
    }
}

TEST_F(SecKeyTest, DamagedOrForeignKeyFilesFailWithTheirReason)
{
    // The altered files come from this one valid file, so each differs from a loadable one only in
    // the byte under test: offset 4 is the version, offset 5 the scheme.
    QByteArray scheme2 = writtenKeyFile(2);
    QByteArray scheme2As1 = scheme2;
    scheme2As1[5] = 1;
    QByteArray version2 = scheme2;
    version2[4] = 2;
    QByteArray scheme3 = scheme2;
    scheme3[5] = 3;
    // Well formed but not the sealing key, so it passes the length check and fails in the
    // authentication.
    const QByteArray otherKey(32, '\x42');

    // `scheme` is 0 where the file is refused before its scheme byte is read. `error` is only the
    // start of the expected text, so entries ending in ": " leave the rest open.
    const struct
    {
        const char *name;
        QByteArray content;
        std::string masterKey;
        int scheme;
        std::string error;
    } cases[] = {
        {"five-bytes", "FMSK\x01", hex(masterKey), 0, "key file too short: 5 bytes"},
        {"bad-magic", "FMSX\x01\x02" + scheme2.mid(6), hex(masterKey), 0, "bad magic"},
        {"version-2", version2, hex(masterKey), 0, "unsupported format version: 2"},
        {"scheme-2-read-as-1", scheme2As1, hex(masterKey), 1,
         "scheme-1 unwrap failed: The data is invalid. (code=13)"},
        {"scheme-1-empty", QByteArray("FMSK\x01\x01"), hex(masterKey), 1, "scheme-1 payload empty"},
        {"scheme-2-short", scheme2.left(6 + 39), hex(masterKey), 2,
         "scheme-2 payload too short: 39 bytes"},
        {"scheme-3", scheme3, hex(masterKey), 3, "unknown scheme_id: 3"},
        {"wrong-master-key", scheme2, hex(otherKey), 2, "scheme-2 unwrap failed: "},
        {"malformed-master-key", scheme2, "xyz", 2, "scheme-2 aead init failed: "},
        {"missing-master-key-scheme-1", writtenKeyFile(1), "", 1,
         "scheme-1 unwrap failed: The data is invalid. (code=13)"},
        {"seed-of-31-bytes",
         [&] {
             // Sealed properly but one byte short, so the unsealing succeeds and only the seed
             // length check can refuse it.
             QByteArray header("FMSK\x01\x01", 6);
             return header
                    + platform::SecretBox::forCurrentUser().protect(QByteArray(31, 'x'), masterKey);
         }(),
         hex(masterKey), 1, "invalid seed length: got 31, want 32"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file
            = writeFile(QStringLiteral("keys/") + c.name + ".bin", c.content).toStdString();
        const seckey::LoadResult loaded = seckey::Load(file, c.masterKey);
        ASSERT_TRUE(loaded.err);
        // rfind with position 0 matches only at the start, which makes this a prefix comparison.
        EXPECT_EQ(loaded.err.text().rfind(c.error, 0), 0u) << loaded.err.text();
        EXPECT_EQ(loaded.scheme, c.scheme);
        // A failed load must not hand out a key.
        EXPECT_TRUE(loaded.privateKey.empty());
    }

    // Here the whole text is compared, including the path and the system's wording.
    const seckey::LoadResult missing = seckey::Load(path("none.bin").toStdString(), hex(masterKey));
    EXPECT_EQ(missing.err.text(), "read key file failed: open " + path("none.bin").toStdString()
                                      + ": The system cannot find the file specified.");
}

TEST_F(SecKeyTest, SignatureCoversEveryOtherArgumentInOrder)
{
    KeyFileResult key;
    writtenKeyFile(2, &key);
    // Taken from the client's secret key, so Verify is tested without relying on Load.
    const std::string publicKey = key.secretKey.mid(32).toStdString();
    const QStringList args{"--gameid:12", "--contentid:12", "--path:L2c=", key.pathArgument};
    // signTokens returns the complete "--sig:" token, which goes into the argument list unchanged.
    const std::string signature = SecKey::signTokens(key.secretKey, args).toStdString();
    const QStringList withSecondSig = QStringList(args) << "--sig:second";
    // Signs a list that itself contains a "--sig:" argument. Verify must take the real signature,
    // which comes first, and count "--sig:second" as signed text.
    const std::string secondSigned
        = SecKey::signTokens(key.secretKey, withSecondSig).toStdString();

    auto list = [](const QStringList &l, std::vector<std::string> extra) {
        std::vector<std::string> out;
        for (const QString &a : l)
            out.push_back(a.toStdString());
        out.insert(out.end(), extra.begin(), extra.end());
        return out;
    };
    QStringList swapped = args;
    swapped.swapItemsAt(0, 1);
    // "--sig:AAAA" is valid Base64 but decodes to 3 bytes instead of 64, so it fails as a
    // signature and not as Base64.
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {"correct", list(args, {signature}), ""},
        {"signature-first",
         list({}, {signature, "--gameid:12", "--contentid:12",
                   "--path:L2c=", key.pathArgument.toStdString()}),
         ""},
        {"argument-added", list(args, {signature, "--rateLimit:0"}), "signature verify failed"},
        {"arguments-swapped", list(swapped, {signature}), "signature verify failed"},
        {"second-sig-is-signed-data", list(args, {secondSigned, "--sig:second"}), ""},
        {"no-signature", list(args, {}), "signature token not found in args"},
        {"bad-base64", list(args, {"--sig:ab$d"}),
         "decode signature base64 failed: illegal base64 data at input byte 2"},
        {"short-signature", list(args, {"--sig:AAAA"}), "signature verify failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Error err = seckey::Verify(publicKey, c.args);
        // An empty text stands for success.
        EXPECT_EQ(err.text(), c.error);
    }
    EXPECT_EQ(seckey::fingerprint(publicKey),
              QByteArray::fromStdString(publicKey).left(4).toHex().toStdString());
}

} // namespace
