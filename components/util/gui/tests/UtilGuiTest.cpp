/*
 * Checks the GUI helpers against real Qt objects and files: pictures, screen DPI, spacers,
 * layouts, the QML helper object and the desktop entry that starts the launcher. Plain conversions
 * run through tables of cases, with the failing case named by its trace. The relaunch tests set
 * the installation folder in the registry, call applyRelaunchCommand and read the resulting files
 * back. The order of their steps matters, since each call builds on what the earlier ones left.
 */
#include "AppUserModel.h"
#include "GuiUtil.h"
#include "LayoutUtil.h"
#include "QuickUtil.h"

#include "File.h"
#include "QtPrinters.h"
#include "RegTool.h"
#include "Registry.h"
#include "Sandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class UtilGuiTest : public SandboxTest
{
};

// The red square fills the whole 16x16 picture, so a painted pixmap is opaque at its centre and in
// its corner alike.
const QByteArray kSquareSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                              "<rect width='16' height='16' fill='#DC1833'/></svg>";

TEST_F(UtilGuiTest, SvgPixmapTable)
{
    const QString svg = writeFile(QStringLiteral("icon.svg"), kSquareSvg);
    const QString broken = writeFile(QStringLiteral("broken.svg"), "not svg");
    struct Case
    {
        const char *name;
        QString path;
        qreal ratio;
        QSize pixels;
        qreal pixelRatio;
        bool painted;
    };
    // The pixel size is the logical 16x16 times the ratio: 16 * 1.5 = 24. A ratio of 0 or below
    // counts as 1, and a file that cannot be drawn still gives a pixmap of full size, only
    // transparent: 16 * 2 = 32 pixels.
    const QList<Case> cases = {
        {"ratio 1.5", svg, 1.5, {24, 24}, 1.5, true},
        {"ratio 0 counts as 1", svg, 0, {16, 16}, 1, true},
        {"negative ratio", svg, -2, {16, 16}, 1, true},
        {"unreadable file", broken, 2, {32, 32}, 2, false},
        {"empty path", QString(), 1, {16, 16}, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPixmap pixmap = Util::svgPixmap(c.path, QSize(16, 16), c.ratio);
        EXPECT_EQ(pixmap.size(), c.pixels);
        EXPECT_EQ(pixmap.devicePixelRatio(), c.pixelRatio);
        const QImage image = pixmap.toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha() == 255,
                  c.painted);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), c.painted ? 255 : 0);
    }
}

TEST_F(UtilGuiTest, DpiOfAScreenAndNullArguments)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    int x = 0, y = 0;
    EXPECT_TRUE(Util::getDpiForMonitor(screen, &x, &y));
    EXPECT_EQ(x, qRound(screen->logicalDotsPerInchX()));
    EXPECT_EQ(y, qRound(screen->logicalDotsPerInchY()));
    // The sentinel shows that a refused call writes to neither output, even when only one of the
    // two pointers is null.
    int untouched = -1;
    EXPECT_FALSE(Util::getDpiForMonitor(nullptr, &untouched, &untouched));
    EXPECT_FALSE(Util::getDpiForMonitor(screen, nullptr, &untouched));
    EXPECT_EQ(untouched, -1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+X\\d+$"))
                    .match(Util::screenResolution())
                    .hasMatch());
}

TEST_F(UtilGuiTest, SpacerFactories)
{
    struct Case
    {
        const char *name;
        QSpacerItem *item;
        QSize size;
        QSizePolicy::Policy horizontal;
        QSizePolicy::Policy vertical;
    };
    // The first size given runs along the spacer's own direction and the second across it, so a
    // fixed vertical spacer of (25, 10) is 10 wide and 25 high. Across that direction the policy
    // is Minimum in all four cases.
    const QList<Case> cases = {
        {"hspacer",
         Util::createHSpacer(QSizePolicy::MinimumExpanding, 25),
         {25, 0},
         QSizePolicy::MinimumExpanding,
         QSizePolicy::Minimum},
        {"fixed hspacer",
         Util::createFixedHSpacer(25, 10),
         {25, 10},
         QSizePolicy::Fixed,
         QSizePolicy::Minimum},
        {"vspacer",
         Util::createVSpacer(25),
         {0, 25},
         QSizePolicy::Minimum,
         QSizePolicy::MinimumExpanding},
        {"fixed vspacer",
         Util::createFixedVSpacer(25, 10),
         {10, 25},
         QSizePolicy::Minimum,
         QSizePolicy::Fixed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->sizeHint(), c.size);
        EXPECT_EQ(c.item->sizePolicy().horizontalPolicy(), c.horizontal);
        EXPECT_EQ(c.item->sizePolicy().verticalPolicy(), c.vertical);
        // No layout has taken the item, so the test still owns it.
        delete c.item;
    }
}

TEST_F(UtilGuiTest, ClearLayoutDeletesWidgetsAndNestedLayouts)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // A QPointer turns null as soon as its object is destroyed. The checks run without returning
    // to the event loop, so they also require clearLayout to delete at once, not through
    // deleteLater.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    layout->addWidget(first);
    layout->addItem(Util::createVSpacer(10));
    auto *nested = new QHBoxLayout;
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    nested->addWidget(inner);
    QPointer<QHBoxLayout> nestedAlive(nested);
    layout->addLayout(nested);

    Util::clearLayout(layout);
    EXPECT_EQ(layout->count(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(inner.isNull());
    EXPECT_TRUE(nestedAlive.isNull());
    EXPECT_TRUE(host.findChildren<QLabel *>().isEmpty());
    Util::clearLayout(nullptr);
}

TEST_F(UtilGuiTest, RetainSizeWhenHiddenAndTheMainWindow)
{
    QWidget widget;
    Util::setRetainSizeWhenHidden(&widget, true);
    EXPECT_TRUE(widget.sizePolicy().retainSizeWhenHidden());
    Util::setRetainSizeWhenHidden(&widget, false);
    EXPECT_FALSE(widget.sizePolicy().retainSizeWhenHidden());

    // Needs a process with no other QMainWindow. The window below is never shown, so the lookup
    // has to find hidden ones as well.
    EXPECT_EQ(Util::topLevelMainWindow(), nullptr);
    QMainWindow window;
    EXPECT_EQ(Util::topLevelMainWindow(), &window);
}

TEST_F(UtilGuiTest, QuickUtilTables)
{
    QuickUtil quick;
    // 1610612735 is one byte short of 1.5 * 1024^3, so the quotient is just under 1.5 and is cut
    // to 1.49; rounding would print 1.50.
    const QList<std::pair<qint64, QString>> spaces = {
        {0, "0.00 B"},        {1023, "1023.00 B"},     {1536, "1.50 KB"},
        {1048576, "1.00 MB"}, {1610612735, "1.49 GB"},
    };
    for (const auto &c : spaces) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(quick.formatSpace(c.first), c.second);
    }
    // A trailing slash is only dropped, without going up a level, and the root is its own parent.
    const QList<std::pair<QString, QString>> parents = {{"/a/b", "/a"}, {"/a/", "/a"}, {"/", "/"}};
    for (const auto &c : parents) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(quick.cdUp(c.first), c.second);
    }
    const QString file = writeFile(QStringLiteral("folder/file.txt"), "x");
    EXPECT_TRUE(quick.exists(path(QStringLiteral("folder"))));
    EXPECT_FALSE(quick.exists(file));
    EXPECT_FALSE(quick.exists(path(QStringLiteral("missing"))));
    EXPECT_TRUE(quick.isWritable(path(QStringLiteral("folder"))));
    EXPECT_GT(quick.diskSize(path(QStringLiteral("folder"))), 0);
    EXPECT_EQ(quick.brandColor(), QStringLiteral("#DC1833"));
    EXPECT_EQ(quick.tr(QStringLiteral("select_dir")), QStringLiteral("select_dir"));
    EXPECT_EQ(quick.toLocalFile(quick.fromLocalFile(file)), file);
}

TEST_F(UtilGuiTest, QuickUtilClipboardAndToast)
{
    QuickUtil quick;
    quick.copyToClipboard(QStringLiteral("copied text"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard),
              QStringLiteral("copied text"));

    // No handler is set yet, so this toast is dropped, not kept for later: the list checked at the
    // end holds the second one alone.
    quick.toast(1, QStringLiteral("before a toast window exists"));
    QList<std::pair<int, QString>> shown;
    QuickUtil::setToastHandler([&](int kind, const QString &text) { shown.append({kind, text}); });
    quick.toast(2, QStringLiteral("warning"));
    // The handler refers to the local list and the stored copy would outlive the test, so it has
    // to be cleared before the list goes away.
    QuickUtil::setToastHandler({});
    EXPECT_EQ(shown, (QList<std::pair<int, QString>>{{2, "warning"}}));
}

// A file that is missing or cannot be opened reads as empty, so it fails the comparison with the
// expected text instead of stopping the test.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(UtilGuiTest, RelaunchEntryStartsTheLauncherOfTheInstallation)
{
    Util::AppIdentity::setProcessAppUserModelId();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("Orlimar.ZorvaGames"));

    const QString entry
        = Util::File::specialFolderPath(2) + QStringLiteral("/Orlimar.ZorvaGames.desktop");
    // The registry must hold no InstallLocation yet: without a folder no entry is written.
    Util::AppIdentity::applyRelaunchCommand(42);
    EXPECT_FALSE(QFile::exists(entry)) << "unknown installation folder";

    const QString install = path(QStringLiteral("Zorva \"Games\" dir"));
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), install + QLatin1Char('/'));
    Util::AppIdentity::applyRelaunchCommand(0);
    EXPECT_FALSE(QFile::exists(entry)) << "null window";

    Util::AppIdentity::applyRelaunchCommand(42);
    // A quote inside the quoted Exec argument needs a backslash, and the desktop entry format
    // needs that backslash doubled, so each quote becomes two backslashes and a quote. The slash
    // at the end of InstallLocation must not appear twice before the launcher's name.
    QByteArray escapedInstall = install.toUtf8();
    escapedInstall.replace("\"", "\\\\\"");
    EXPECT_EQ(contentOf(entry), "[Desktop Entry]\nType=Application\nName=ZorvaGames\nExec=\""
                                    + escapedInstall + "/ZorvaGamesLauncher\" %u\n"
                                    "MimeType=x-scheme-handler/zorvagames;\n");

    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(entry).constData(), &before), 0);
    Util::AppIdentity::applyRelaunchCommand(42);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(entry).constData(), &after), 0);
    // Writing a new file and renaming it over the old one would give another inode number, so an
    // equal number shows that the entry was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << "unchanged: not written again";

    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), path(QStringLiteral("moved")));
    Util::AppIdentity::applyRelaunchCommand(42);
    EXPECT_TRUE(contentOf(entry).contains("/moved/ZorvaGamesLauncher\" %u\n"));
}

TEST_F(UtilGuiTest, RelaunchEntryIsTheSchemesDefaultHandler)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile list(config + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list holds an older handler of the scheme among foreign entries. Only that one line may
    // change; the other section, the other entries and their order have to stay.
    list.write("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
               "x-scheme-handler/zorvagames=old.desktop;\ntext/html=browser.desktop;\n");
    list.close();
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), path(QStringLiteral("install/")));

    Util::AppIdentity::applyRelaunchCommand(42);

    EXPECT_EQ(contentOf(list.fileName()),
              "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
              "x-scheme-handler/zorvagames=Orlimar.ZorvaGames.desktop;\ntext/html=browser.desktop;\n");
    const QString entry
        = Util::File::specialFolderPath(2) + QStringLiteral("/Orlimar.ZorvaGames.desktop");
    // Both outside programs must be installed: one that cannot start makes waitForFinished return
    // false, and the assertion ends the test.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/zorvagames")});
    ASSERT_TRUE(query.waitForFinished(60000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), QByteArray("Orlimar.ZorvaGames.desktop"));
}

} // namespace
