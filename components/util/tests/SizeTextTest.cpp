#include "SizeText.h"
#include "InstallTime.h"
#include "MessageHandler.h"

#include "QtPrinters.h"
#include "TestLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TEST(SizeText, FormatSizeTable)
{
    struct Case
    {
        qint64 bytes;
        int decimals;
        QString expected;
    };
    const QList<Case> cases = {
        {0, 2, "0.00 KB"},       {512, 2, "0.50 KB"},
        {1536, 2, "1.50 KB"},    {2047, 2, "2.00 KB"},
        {1048576, 1, "1.0 MB"},  {1610612736, 2, "1.50 GB"},
        {5368709120, 0, "5 GB"}, {1073741823, 3, "1023.999 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Util::formatSize(c.bytes, c.decimals), c.expected);
    }
}

TEST(SizeText, FormatBytesTable)
{
    struct Case
    {
        qint64 bytes;
        bool rounding;
        QString expected;
    };
    const QList<Case> cases = {
        {0, false, "0.00 B"},
        {512, false, "512.00 B"},
        {1023, false, "1023.00 B"},
        {1024, false, "1.00 KB"},
        {1536, false, "1.50 KB"},
        {1048575, false, "1023.99 KB"},
        {1048575, true, "1024.00 KB"},
        {1048576, false, "1.00 MB"},
        {1610612735, false, "1.49 GB"},
        {1610612735, true, "1.50 GB"},
        {qint64(1) << 40, false, "1.00 TB"},
        {qint64(3) << 50, false, "3072.00 TB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.rounding ? " rounded" : " cut"));
        EXPECT_EQ(Util::formatBytes(c.bytes, c.rounding), c.expected);
    }
}

TEST(SizeText, ParseSizeTextTable)
{
    const QList<std::pair<QString, qint64>> cases = {
        {"2 MB", 2097152},
        {"1.5 GB", 1610612736},
        {"3 KB", 3072},
        {"2 mb", 0},
        {"2MB", 0},
        {"many GB", 0},
        {"", 0},
        {"1.25 GB", 1342177280},
        {"-1 MB", -1048576},
        {"8000000000 GB", 8589934592000000000},
        {"-8000000000 GB", -8589934592000000000},
        {"8589934592 GB", 0}, // 2^63 bytes: one past the largest count
        {"-9000000000 GB", 0},
        {"3e38 GB", 0}, // a float, but not once multiplied
        {"1e39 KB", 0},
        {"inf MB", 0},
        {"nan KB", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(Util::parseSizeText(c.first), c.second);
    }
}

TEST(MessageHandler, LevelTable)
{
    struct Case
    {
        QtMsgType type;
        const char *file;
        const char *category;
        QString message;
        QStringList expected;
    };
    const QList<Case> cases = {
        {QtDebugMsg, "a.cpp", "default", "debug", {}},
        {QtInfoMsg, "a.cpp", "default", "info", {"info|qtMessageHandler info"}},
        {QtWarningMsg, "a.cpp", "default", "warning", {"warning|qtMessageHandler warning"}},
        {QtCriticalMsg, "a.cpp", "default", "critical", {"critical|qtMessageHandler critical"}},
        {QtFatalMsg, "a.cpp", "default", "fatal", {"critical|qtMessageHandler fatal"}},
        {QtWarningMsg, "a.cpp", "default", "", {}},
        // What a Release build of Qt passes: no file, line or function.
        {QtWarningMsg, nullptr, "default", "QLayout: Attempting to add QLayout \"\" to MainWindow",
         {"warning|qtMessageHandler QLayout: Attempting to add QLayout \"\" to MainWindow"}},
        {QtWarningMsg, nullptr, "js", "Uncaught ReferenceError: x is not defined",
         {"warning|qtMessageHandler [js] Uncaught ReferenceError: x is not defined"}},
        {QtInfoMsg, nullptr, nullptr, "no category", {"info|qtMessageHandler no category"}},
        {QtDebugMsg, nullptr, "qt.qpa.xcb", "debug without a file", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TestLog log;
        const QMessageLogContext context(c.file, c.file ? 12 : 0, c.file ? "f()" : nullptr,
                                         c.category);
        Util::qtMessageHandler(c.type, context, c.message);
        EXPECT_EQ(log.lines(), c.expected);
    }
}

TEST(InstallTime, FileInTheFolderAboveTheProgramOrNow)
{
    QDir above(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(above.cdUp());
    const QString name
        = QStringLiteral("zg-install-time-%1").arg(QRandomGenerator::global()->generate());
    QFile marker(above.filePath(name));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QFileInfo info(marker.fileName());
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    EXPECT_EQ(Util::getParentDirFileCreationTime(name), created);
    marker.remove();

    TestLog log;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime absent = Util::getParentDirFileCreationTime(name);
    EXPECT_GE(absent, before);
    EXPECT_LE(absent, QDateTime::currentDateTime());
    EXPECT_EQ(log.lines(),
              QStringList{"error|[rule] File does not exist: " + above.filePath(name)});

    const QDateTime install = Util::installTime();
    EXPECT_GE(install, before);
    EXPECT_EQ(
        log.count(QStringLiteral("[rule] File does not exist: ") + above.filePath("uninstall")), 1);
}

} // namespace
