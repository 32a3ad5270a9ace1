// The request cipher's text form, checked against the openssl program and the local platform
// server's own decoder.
#include "RequestCipher.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Cases set the offset in the settings store; each has a store of its own, so that the next
// case reads the shipped offset again.
class RequestCipherTest : public SandboxHomeTest
{
};

int offset()
{
    return ServiceSettings::value(QStringLiteral("service/requestCipher/offset")).toInt();
}

// What `openssl base64` makes of the offset bytes, with its LF line ends turned into CR LF.
std::string opensslForm(const std::string &plain)
{
    std::string shifted = plain;
    for (char &byte : shifted)
        byte = static_cast<char>(static_cast<unsigned char>(byte) + offset());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("base64")});
    openssl.write(shifted.data(), static_cast<qint64>(shifted.size()));
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished());
    return openssl.readAllStandardOutput().replace("\n", "\r\n").toStdString();
}

std::string bytesOfLength(size_t length)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<char>(1 + i * 37 % 255)); // no zero byte
    return bytes;
}

TEST_F(RequestCipherTest, EncodesInLinesOf64CharactersEndedByCrLf)
{
    EXPECT_EQ(RequestCipher::encrypt_encode(""), "");

    const std::string line48 = RequestCipher::encrypt_encode(bytesOfLength(48));
    EXPECT_EQ(line48.size(), 66u);
    EXPECT_EQ(line48.substr(64), "\r\n");

    const std::string lines49 = RequestCipher::encrypt_encode(bytesOfLength(49));
    EXPECT_EQ(lines49.size(), 72u);
    EXPECT_EQ(lines49.substr(64, 2), "\r\n");
    EXPECT_EQ(lines49.substr(70), "\r\n");

    for (size_t length : {1, 2, 3, 47, 48, 49, 200, 1000}) {
        SCOPED_TRACE(length);
        const std::string plain = bytesOfLength(length);
        EXPECT_EQ(RequestCipher::encrypt_encode(plain), opensslForm(plain));
    }
}

TEST_F(RequestCipherTest, DecodingGivesTheTextBackUpToAZeroByte)
{
    const std::string text
        = "{\"app_id\":\"12\",\"name\":\"\xc3\xa9t\xc3\xa9\"}" + bytesOfLength(300);
    EXPECT_EQ(RequestCipher::encrypt_decode(RequestCipher::encrypt_encode(text)), text);

    const std::string withZero("before\0after", 12);
    EXPECT_EQ(RequestCipher::encrypt_decode(RequestCipher::encrypt_encode(withZero)), "before");
}

TEST_F(RequestCipherTest, TextsThatAreNotTheFormatComeBackUnchanged)
{
    for (const std::string &text : {std::string(), std::string("not base64!"),
                                    std::string("QUJD\r\nRA==\t"), std::string("\r\n")}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(RequestCipher::encrypt_decode(text), text);
        EXPECT_EQ(log.count("[encrypt_decode] get string size error!"), 1);
    }
}

TEST_F(RequestCipherTest, OnlyTheLowEightBitsOfTheOffsetAct)
{
    ServiceSettings::setValue(QStringLiteral("service/requestCipher/offset"), 257);
    const std::string plain = "abc";
    EXPECT_EQ(RequestCipher::encrypt_encode(plain), "YmNk\r\n"); // "bcd"
    EXPECT_EQ(RequestCipher::encrypt_decode("YmNk\r\n"), plain);
}

TEST_F(RequestCipherTest, WithoutAnOffsetTheFallbacksAreLogged)
{
    ServiceSettings::setValue(QStringLiteral("service/requestCipher/offset"), QString());
    LogCapture log;
    EXPECT_EQ(RequestCipher::encrypt_encode("abc"), "abc");
    EXPECT_EQ(RequestCipher::encrypt_decode("YmNk\r\n"), "YmNk\r\n");
    EXPECT_EQ(log.count("[encrypt_encode] get string size error!"), 1);
    EXPECT_EQ(log.count("[encrypt_decode] get string size error!"), 1);
}

TEST_F(RequestCipherTest, ThePlatformServerDecodesWhatTheClientEncodes)
{
    DevServer server;
    ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns")}))
        << server.errorString().toStdString();
    const std::string text = "{\"flags\":\"[1,2]\",\"text\":\"" + std::string(150, 'x') + "\"}";
    EXPECT_EQ(server.decipher(QByteArray::fromStdString(RequestCipher::encrypt_encode(text))),
              QByteArray::fromStdString(text));
}

} // namespace
