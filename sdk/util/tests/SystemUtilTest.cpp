// Versions, machine identifiers, the log-size limit, folder removal, opening addresses, data
// folders and the clipboard.
#include "FakeHost.h"
#include "LogPipe.h"
#include "desktop.h"
#include "system_util.h"

#include "Sandbox.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

std::u16string wide(const QString &text)
{
    return text.toStdU16String();
}

int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(path.toUtf8().constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777)
                                                         : -1;
}

TEST(IsVersionAtLeast, ComparesPartByPart)
{
    struct Case
    {
        const char *current;
        const char *required;
        bool expected;
    };
    const Case cases[] = {
        {"1.2.0.10", "1.2.0.9", true},   {"1.2.0.9", "1.2.0.10", false},
        {"1.2", "1.2.0.0", false},       {"1.0.0.0", "1.0.0.0", true},
        {"", "1.0.0.0", false},          {"2.0.0.0", "1.9.9.9", true},
        {"1..2", "1.2", true},           {"1.x", "1.0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.current) + " vs " + c.required);
        EXPECT_EQ(IsVersionAtLeast(c.current, c.required), c.expected);
    }
}

TEST(GetMacAddress, FirstAdapterPassingTheFilter)
{
    FakeHost host;
    const auto adapter = [](std::string description, std::vector<unsigned char> address) {
        platform::NetworkAdapter a;
        a.description = std::move(description);
        a.address = std::move(address);
        return a;
    };
    host.adapters.list = {adapter("tun0 VPN client", {1, 2, 3, 4, 5, 6}),
                          adapter("hci0 Bluetooth", {1, 2, 3, 4, 5, 7})};
    EXPECT_EQ(GetMacAddress(), (std::pair<std::string, std::string>{}));

    host.adapters.list.push_back(adapter("eth9 zero", {0, 0, 0, 0, 0, 0}));
    host.adapters.list.push_back(adapter("eth8 ras", {0, 0x53, 0x45, 0, 0, 0}));
    host.adapters.list.push_back(adapter("virbr Virtual", {0xa, 0xb, 0xc, 0xd, 0xe, 0xf}));
    host.adapters.list.push_back(adapter("enp3s0 r8169", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe}));
    host.adapters.list.push_back(adapter("enp4s0 e1000e", {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(GetMacAddress(),
              (std::pair<std::string, std::string>{"00-1A-2B-3C-4D-FE", "enp3s0 r8169"}));
}

class SystemUtilTest : public SandboxTest
{
protected:
    std::string file(const QString &relative) const { return path(relative).toStdString(); }
};

TEST_F(SystemUtilTest, ReadMachineGuidFromSerialElseMachineId)
{
    FakeHost host(file(""));
    std::string id;
    EXPECT_FALSE(ReadMachineGuid(id, 0));
    EXPECT_EQ(id, "d41d8cd98f00b204e9800998ecf8427e") << "MD5 of the empty text";

    writeFile("var/lib/dbus/machine-id", "second\n");
    EXPECT_TRUE(ReadMachineGuid(id, 0));
    EXPECT_EQ(id, "a9f0e61a137d86aa9db53465e0801612") << "MD5 of \"second\"";

    writeFile("etc/machine-id", "abc\n");
    EXPECT_TRUE(ReadMachineGuid(id, 1));
    EXPECT_EQ(id, "900150983cd24fb0d6963f7d28e17f72") << "MD5 of \"abc\"";

    host.drives.drives[0].descriptorSerial = " SN1 ";
    EXPECT_TRUE(ReadMachineGuid(id, 1));
    EXPECT_EQ(id, "1c1d708d24626fe58e765bde880610ea") << "MD5 of \" SN1\"";
    EXPECT_TRUE(ReadMachineGuid(id, 2));
    EXPECT_EQ(id, "900150983cd24fb0d6963f7d28e17f72") << "strategy 2 skips the descriptor";
}

TEST_F(SystemUtilTest, TruncateFileAtTheLimit)
{
    const std::string below = writeFile("below.log", QByteArray(999999, 'x')).toStdString();
    const std::string at = writeFile("at.log", QByteArray(1000000, 'x')).toStdString();
    const std::string missing = file("missing.log");
    TruncateFileIfLarger(below, 1000000);
    TruncateFileIfLarger(at, 1000000);
    TruncateFileIfLarger(missing, 1000000);
    EXPECT_EQ(QFileInfo(QString::fromStdString(below)).size(), 999999);
    EXPECT_EQ(QFileInfo(QString::fromStdString(at)).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(missing)));
    EXPECT_EQ(QFileInfo(QString::fromStdString(missing)).size(), 0);
    EXPECT_EQ(modeOf(QString::fromStdString(missing)), 0600);
}

TEST_F(SystemUtilTest, DeleteFolderTreeLeavesLinkTargetsAlone)
{
    writeFile("tree/a.txt", "a");
    writeFile("tree/sub/deeper/b.txt", "b");
    writeFile("outside/keep.txt", "keep");
    writeFile("outside.txt", "keep");
    ASSERT_EQ(::symlink(file("outside").c_str(), file("tree/sub/folder-link").c_str()), 0);
    ASSERT_EQ(::symlink(file("outside.txt").c_str(), file("tree/file-link").c_str()), 0);
    ASSERT_EQ(::symlink(file("outside").c_str(), file("linked-tree").c_str()), 0);

    DeleteFolderTree(wide(path("tree")));
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    EXPECT_TRUE(QFileInfo::exists(path("outside/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("outside.txt")));

    DeleteFolderTree(wide(path("linked-tree")));
    EXPECT_FALSE(QFileInfo(path("linked-tree")).isSymLink()) << "the link itself goes";
    EXPECT_TRUE(QFileInfo::exists(path("outside/keep.txt")));
}

TEST_F(SystemUtilTest, GetFileVersionText)
{
    writeFile("lib/libstand.so.1.2.3.4", "not elf");
    ASSERT_EQ(::symlink("libstand.so.1.2.3.4", file("lib/libstand.so").c_str()), 0);
    writeFile("plain", "neither");
    EXPECT_EQ(GetFileVersionText(wide(path("lib/libstand.so"))), "1.2.3.4");
    EXPECT_EQ(GetFileVersionText(GetHostExePath()), "5.6.7.8");
    EXPECT_EQ(GetFileVersionText(wide(path("plain"))), "");
    EXPECT_EQ(GetFileVersionText(wide(path("missing"))), "");
}

TEST_F(SystemUtilTest, DataFolderDefaultAndOption)
{
    ::setenv("XDG_DATA_HOME", path("data").toUtf8().constData(), 1);
    SetDataPathOption("");
    EXPECT_EQ(GetDataPath(), wide(path("data/Orlimar/Tolv/")))
        << "also when application data is missing";
    EXPECT_EQ(modeOf(path("data/Orlimar/Tolv")), 0700);
    EXPECT_EQ(modeOf(path("data/Orlimar")), 0700);

    SetDataPathOption(file("option/"));
    EXPECT_EQ(GetDataPath(), wide(path("data/Orlimar/Tolv/"))) << "the option's folder is missing";
    QDir().mkpath(path("option"));
    EXPECT_EQ(GetDataPath(), wide(path("option/")));
    EXPECT_EQ(GetDefaultDataPath(), wide(path("data/Orlimar/Tolv/")));
    SetDataPathOption("");
}

TEST_F(SystemUtilTest, SafeOpenUrlPassesTheTrimmedAddressAsOneArgument)
{
    const std::string fifo = file("opened");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const QString opener = writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$ZG_OPENED_FIFO\"\n");
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
    ::setenv("ZG_OPENED_FIFO", fifo.c_str(), 1);
    ::setenv("PATH", (file("bin") + ":" + std::getenv("PATH")).c_str(), 1);

    LogPipe log(14);
    SafeOpenUrl(u"file:///etc/passwd", 1);
    SafeOpenUrl(u"javascript:alert(1)", 1);
    SafeOpenUrl(u" \r\n\tHTTPS://a.example/p?q=\"x y\";rm -rf ~ \n", 1);

    std::ifstream opened(fifo);
    const std::string text((std::istreambuf_iterator<char>(opened)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1\nHTTPS://a.example/p?q=\"x y\";rm -rf ~\n")
        << "only the http address, whole and as one argument";
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"SafeOpenUrl [file:///etc/passwd]\r\n",
                                        "SafeOpenUrl [javascript:alert(1)]\r\n",
                                        "SafeOpenUrl [https://a.example/p?q=xxxxxxxxxxxxxx]\r\n"}));
}

// Pay and sign-in addresses carry tokens in their queries: a log line shows the names only.
TEST(AddressForLog, HidesUserInformationQueryValuesAndTheFragment)
{
    const struct
    {
        const char *address;
        const char *shown;
    } cases[] = {
        {"https://h.example/pay?order=12&token=s3cret",
         "https://h.example/pay?order=xx&token=xxxxxx"},
        {"https://u:pw@h.example/p#tk=1", "https://h.example/p#xxxx"},
        {"https://h.example/plain", "https://h.example/plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AddressForLog(c.address), c.shown);
    }
}

TEST_F(SystemUtilTest, SafeOpenUrlWithoutAnOpenerIsLogged)
{
    ::setenv("PATH", file("empty").c_str(), 1);
    LogPipe log(14);
    SafeOpenUrl(u"http://a.example/", 1);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[ERROR]SafeOpenUrl failed: xdg-open: No such file or directory\r\n");
}

TEST(Clipboard, OffscreenRoundTrip)
{
    ASSERT_TRUE(CopyTextToClipboard(0, u"测试 text"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("测试 text"));
}

} // namespace
