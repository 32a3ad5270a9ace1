// The AES file cipher, checked against the openssl program.
#include "AesDecode.h"
#include "AesEncode.h"
#include "LogCapture.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// The filler pads a key text to the cipher's key size. It is read from the settings at each call,
// like the IV below.
std::string filler()
{
    return ServiceSettings::text(QStringLiteral("service/aes/keyFiller")).toStdString();
}

// The openssl program takes -K and -iv as hex digits, not as raw bytes.
std::string hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// `openssl enc` of `plain` with this key and the IV setting, as one line of Base64.
std::string opensslEncrypt(const std::string &plain, const std::string &key)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                   QString::fromStdString(hex(key)), QStringLiteral("-iv"),
                   QString::fromStdString(
                       hex(ServiceSettings::text(QStringLiteral("service/aes/iv")).toStdString())),
                   QStringLiteral("-base64"), QStringLiteral("-A")});
    openssl.write(plain.data(), static_cast<qint64>(plain.size()));
    // openssl reads its input to the end. Without closing the channel it would wait for more, and
    // waitForFinished would run into its time limit.
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished());
    return openssl.readAllStandardOutput().trimmed().toStdString();
}

// The text of the runtime error that `run` throws, or "" when it throws none.
template<class Run>
std::string failureOf(Run run)
{
    try {
        run();
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return {};
}

// Each case has its own settings store: one changes the IV setting.
class Aes : public SandboxHomeTest
{
};

// A key is the game's id, with or without a version in front, followed by the filler and cut to 32
// characters. The ciphertext is compared with that of an independent program, so an error made
// alike in encrypt and decrypt would still show.
TEST_F(Aes, KeysAreBuiltFromVersionIdAndFillerAndMatchOpenssl)
{
    ASSERT_EQ(filler().size(), 31u);
    struct Case
    {
        int32_t gameId;
        bool withVersion;
        std::string key;
    };
    // With 31 characters of filler, "5" gives exactly 32 and nothing is cut. "-7" gives 33 and
    // loses one. The version, the underscore and 95 take 13 characters, which leaves room for 19
    // of the filler.
    const Case cases[] = {
        {5, false, "5" + filler()},
        {-7, false, ("-7" + filler()).substr(0, 32)},
        {95, true, ("1.18.40.14_95" + filler()).substr(0, 32)},
    };
    const std::string plain = "https://cdn.example.test/game/12/file.pak?sign=abc";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameId);
        ASSERT_TRUE(AesEncode::loadSsl());
        AesEncode::buildKey(c.gameId, c.withVersion);
        const std::string ciphertext = AesEncode::encrypt(plain);
        EXPECT_EQ(ciphertext, opensslEncrypt(plain, c.key));
        // AesDecode::buildKey has no switch for the version and builds the form with it, so just
        // that row can be decrypted again.
        if (c.withVersion) {
            ASSERT_TRUE(AesDecode::loadSsl());
            AesDecode::buildKey(c.gameId);
            EXPECT_EQ(AesDecode::decrypt(ciphertext), plain);
        }
    }
}

// CBC has no check of its own for a wrong key: decryption runs through and fails when the padding
// of the last block is examined. A wrong key yields valid padding by chance about once in 256
// times, so other ids or another text here may need a new choice.
TEST_F(Aes, AnotherGamesKeyFailsAtTheFinalStep)
{
    AesEncode::buildKey(12, true);
    const std::string ciphertext = AesEncode::encrypt("https://cdn.example.test/12/a.pak");
    AesDecode::buildKey(13);
    LogCapture log;
    testing::internal::CaptureStdout();
    const std::string failure = failureOf([&] { AesDecode::decrypt(ciphertext); });
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "Failed to finalize decryption");
    // rfind with position 0 can match at the start only, so this tests for a prefix.
    EXPECT_EQ(printed.rfind("OpenSSL Error: ", 0), 0u) << printed;
    EXPECT_EQ(log.count("Failed to finalize decryption"), 1);
}

TEST_F(Aes, LengthsAreChecked)
{
    AesDecode::buildKey(1);
    // 20 bytes are not a multiple of the 16-byte block. Zero bytes are one, but are refused too,
    // because padding makes even an empty text a whole block long.
    const std::string twentyBytes = QByteArray(20, 'a').toBase64().toStdString();
    EXPECT_EQ(failureOf([&] { AesDecode::decrypt(twentyBytes); }), "Invalid ciphertext length");
    EXPECT_EQ(failureOf([] { AesDecode::decrypt(""); }), "Invalid ciphertext length");

    AesEncode::buildKey(1, false);
    const std::string empty = AesEncode::encrypt("");
    // The empty text becomes one block of 16 padding bytes, and those make 24 Base64 characters.
    EXPECT_EQ(empty.size(), 24u);
    AesDecode::buildKey(1);
    AesEncode::buildKey(1, true);
    EXPECT_EQ(AesDecode::decrypt(AesEncode::encrypt("")), "");
}

TEST_F(Aes, KeyAndIvMustBeBuiltAndSet)
{
    std::string decryptFailure;
    std::string encryptFailure;
    // Keys belong to a thread, and the test's own thread may still hold one from an earlier test.
    // A new thread surely has none. join() comes before the results are read.
    std::thread([&] {
        decryptFailure = failureOf([] { AesDecode::decrypt("AAAAAAAAAAAAAAAAAAAAAA=="); });
        encryptFailure = failureOf([] { AesEncode::encrypt("x"); });
    }).join();
    EXPECT_EQ(decryptFailure, "Invalid key length");
    EXPECT_EQ(encryptFailure, "Invalid key length");

    // The key is built properly here, so the IV is the one thing left to refuse.
    ServiceSettings::setValue(QStringLiteral("service/aes/iv"), QStringLiteral("short"));
    AesDecode::buildKey(3);
    AesEncode::buildKey(3, true);
    LogCapture log;
    EXPECT_EQ(failureOf([] { AesDecode::decrypt("AAAAAAAAAAAAAAAAAAAAAA=="); }),
              "Invalid IV length");
    EXPECT_EQ(failureOf([] { AesEncode::encrypt("x"); }), "Invalid IV length");
    EXPECT_EQ(log.count("Invalid IV length"), 2);
}

TEST_F(Aes, EachThreadDecryptsWithItsOwnGamesKey)
{
    // Builds the key anew for each call, because the second game's key replaces the first in this
    // thread.
    const auto encryptedFor = [](int32_t gameId, const std::string &plain) {
        AesEncode::buildKey(gameId, true);
        return AesEncode::encrypt(plain);
    };
    const std::string first = encryptedFor(21, "https://cdn.example.test/21");
    const std::string second = encryptedFor(22, "https://cdn.example.test/22");
    std::atomic<int> wrong{0};
    const auto loop
        = [&wrong](int32_t gameId, const std::string &ciphertext, const std::string &expected) {
              // Both threads rebuild and use their keys over and over. If the key were shared, one
              // thread would soon decrypt with the other's, which shows up as a wrong text or a
              // thrown error. Both are counted, and the error is caught inside the thread, since
              // one that escaped would end the process.
              for (int i = 0; i < 2000; ++i) {
                  AesDecode::loadSsl();
                  AesDecode::buildKey(gameId);
                  const std::string failure = failureOf([&] {
                      if (AesDecode::decrypt(ciphertext) != expected)
                          ++wrong;
                  });
                  wrong += failure.empty() ? 0 : 1;
              }
          };
    std::thread a(loop, 21, first, "https://cdn.example.test/21");
    std::thread b(loop, 22, second, "https://cdn.example.test/22");
    a.join();
    b.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
